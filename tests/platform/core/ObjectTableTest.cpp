#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

using namespace Engine;

namespace {

std::vector<std::unique_ptr<Object>> Make(int count) {
    std::vector<std::unique_ptr<Object>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<Object>());
    return objects;
}

std::vector<ObjectId> IdsOf(const std::vector<std::unique_ptr<Object>>& objects) {
    std::vector<ObjectId> ids;
    for (const auto& object : objects) ids.push_back(object->Id());
    return ids;
}

}  // namespace

// Ids order by slot, and containers ordered by id decide the order of contacts and agents; a world
// built after another has gone must get its slots in the order a fresh process gives them, however
// the objects before it went, or a level played second in one process plays differently.
TEST(ObjectTable, ObjectsMadeAfterOthersWentTakeTheLowestSlotsInTheOrderTheyAreMade) {
    std::vector<std::unique_ptr<Object>> first = Make(5);
    const std::vector<ObjectId> firstIds = IdsOf(first);
    // Gone newest first, then in a shuffled order: the second world's order must not follow either.
    for (const std::vector<int>& order : {std::vector<int>{4, 3, 2, 1, 0}, std::vector<int>{2, 0, 4, 1, 3}}) {
        SCOPED_TRACE(::testing::PrintToString(order));
        for (int index : order) first[static_cast<size_t>(index)].reset();
        first = Make(5);
        const std::vector<ObjectId> ids = IdsOf(first);
        ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ids[i].slot, firstIds[i].slot);
            EXPECT_NE(ids[i], firstIds[i]) << "a slot reused keeps its generation moving";
            EXPECT_EQ(ObjectTable::Find(firstIds[i]), nullptr);
        }
    }
}
