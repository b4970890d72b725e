/*
 * Checks that navigation tiles come out the same whether baked whole, baked again after a change
 * or taken from a cache, and that damaged cache data is refused. The tests share one small level
 * whose gate blocks or opens the way. They bake it through a tile cache, then look at a route
 * across the gate, the number of tiles baked or the tiles' raw bytes. A cache is filled by a bake
 * before it is saved, and its file lives in a folder that goes away with the test.
 */
#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshRoute.h"
#include "platform/navigation/NavTileCache.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A 40 × 12 floor (top at y = 0) crossed at z = 10 by a wall whose opening a 2.4-wide gate
// closes while it stands, and covers as floor once it lies flat.
NavGeometry Level(bool gateDown) {
    NavGeometry geometry;
    geometry.AddBox(glm::mat4(1.0f), {0, -0.5f, 10}, {12, 1, 40}, true);
    // Each wall piece spans 1.2 to 6 in |x|, from the opening to the floor's edge, so the opening
    // is the only way across.
    for (const float x : {-3.6f, 3.6f}) geometry.AddBox(glm::mat4(1.0f), {x, 1.5f, 10}, {4.8f, 3, 1}, false);
    if (gateDown) {
        geometry.AddBox(glm::mat4(1.0f), {0, 0.02f, 10}, {2.4f, 0.04f, 3}, true);
    } else {
        // Walkable in both states: standing, the gate blocks by its height of 3, not by its flag.
        geometry.AddBox(glm::mat4(1.0f), {0, 1.5f, 10}, {2.4f, 3, 1}, true);
    }
    return geometry;
}

// Start and goal lie on opposite sides of the wall at z = 10, so the result tells whether the gate
// lets agents pass.
NavRoute::Outcome Through(const dtNavMesh& mesh) {
    return FindNavRoute(mesh, {0, 0, 0}, {1, 2, 1}, {0, 0, 25}, {1, 2, 1}).Result;
}

// Every tile's bytes, by grid place: two meshes with the same are the same mesh.
std::vector<std::vector<unsigned char>> TileBytes(const dtNavMesh& mesh) {
    std::vector<std::vector<unsigned char>> tiles;
    for (int z = -10; z <= 10; ++z) {
        for (int x = -10; x <= 10; ++x) {
            if (const dtMeshTile* tile = mesh.getTileAt(x, z, 0)) {
                // The header and the vertices: the polygons hold Detour's own wiring between tiles,
                // which follows the order the tiles came in.
                const auto* bytes = reinterpret_cast<const unsigned char*>(tile->header);
                tiles.emplace_back(bytes, reinterpret_cast<const unsigned char*>(tile->polys));
            }
        }
    }
    return tiles;
}

// Must be created inside a running test, since current_test_info() is null elsewhere. The test's
// name in the path keeps tests from sharing a folder.
struct TempDir {
    fs::path path =
        fs::temp_directory_path() /
        ("overhead-navtiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(NavMeshTiles, AChangeBakesOnlyTheTilesItReachesAndEndsAsAFreshBakeWould) {
    NavTileCache cache;
    NavMeshTiles tiles;
    const int all = tiles.Bake(Level(false), NavMeshSettings{}, cache);
    ASSERT_NE(tiles.Mesh(), nullptr);
    EXPECT_EQ(Through(*tiles.Mesh()), NavRoute::Outcome::EndsShort);

    const int changed = tiles.Bake(Level(true), NavMeshSettings{}, cache);
    EXPECT_GT(changed, 0);
    // The flat gate covers only 2.4 × 3 units, so even across a corner where tiles meet it should
    // touch no more than four.
    EXPECT_LE(changed, 4) << "of " << all << " tiles";
    EXPECT_EQ(Through(*tiles.Mesh()), NavRoute::Outcome::Reached);
    EXPECT_EQ(tiles.Bake(Level(true), NavMeshSettings{}, cache), 0) << "unchanged geometry bakes nothing";

    // An empty cache of its own makes this a real bake; sharing the first would compare cached
    // tiles with themselves.
    NavTileCache fresh;
    const NavMeshPtr whole = BuildNavMesh(Level(true), NavMeshSettings{}, fresh);
    EXPECT_EQ(TileBytes(*tiles.Mesh()), TileBytes(*whole));
}

TEST(NavMeshTiles, GeometryWithoutFloorMakesNoMesh) {
    NavTileCache cache;
    NavGeometry walls;
    walls.AddBox(glm::mat4(1.0f), {0, 1.5f, 0}, {10, 3, 1}, false);
    EXPECT_EQ(BuildNavMesh(walls, NavMeshSettings{}, cache), nullptr);
    EXPECT_EQ(BuildNavMesh(NavGeometry{}, NavMeshSettings{}, cache), nullptr);
}

TEST(NavTileCache, TilesFromTheCacheOrItsFileAreTheTilesABakeMakes) {
    TempDir dir;
    const fs::path file = dir.path / "tiles.cache";
    NavTileCache first;
    const NavMeshPtr baked = BuildNavMesh(Level(false), NavMeshSettings{}, first);
    ASSERT_TRUE(first.Save(file));

    NavTileCache second;
    second.Load(file);
    EXPECT_EQ(second.Size(), first.Size());
    NavMeshTiles tiles;
    // A new NavMeshTiles counts the tiles it takes in even when they come from the cache, so the
    // cache's unchanged size below is what shows that nothing was missing.
    EXPECT_GT(tiles.Bake(Level(false), NavMeshSettings{}, second), 0);
    EXPECT_EQ(second.Size(), first.Size()) << "every tile came from the file";
    EXPECT_EQ(TileBytes(*tiles.Mesh()), TileBytes(*baked));
}

TEST(NavTileCache, ADamagedOrForeignFileAddsNothing) {
    TempDir dir;
    const fs::path file = dir.path / "tiles.cache";
    NavTileCache cache;
    BuildNavMesh(Level(false), NavMeshSettings{}, cache);
    ASSERT_TRUE(cache.Save(file));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::function<std::string(std::string)> damages[] = {
        [](const std::string& s) { return s.substr(0, s.size() / 2); },  // cut short
        [](std::string s) {                                              // one bit flipped in a tile
            // Flipping one bit keeps the file's length, so the length alone can't give the damage
            // away.
            s[s.size() / 2] = static_cast<char>(s[s.size() / 2] ^ 0x10);
            return s;
        },
        [](const std::string& s) { return "OHNAVTX" + s.substr(7); },  // another version's
        [](const std::string&) { return std::string("not a cache"); },
        [](const std::string&) { return std::string(); },
    };
    for (const auto& damage : damages) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before Load reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage(whole);
        NavTileCache loaded;
        loaded.Load(file);
        // Zero means that nothing is kept, not even tiles stored ahead of the damage.
        EXPECT_EQ(loaded.Size(), 0u);
    }
    NavTileCache missing;
    missing.Load(dir.path / "none");
    EXPECT_EQ(missing.Size(), 0u);
}

TEST(NavTileCache, RefusesATileWhoseHeaderStatesMoreThanItHolds) {
    NavTileCache cache;
    NavMeshTiles tiles;
    tiles.Bake(Level(false), NavMeshSettings{}, cache);
    const dtNavMesh& mesh = *tiles.Mesh();
    const dtMeshTile* tile = mesh.getTileAt(0, 0, 0);
    ASSERT_NE(tile, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(tile->data);
    // A copy, so the changes below leave the mesh's own tile alone.
    NavTileCache::Bytes whole(bytes, bytes + tile->dataSize);
    EXPECT_TRUE(IsWholeNavTile(whole));
    whole.pop_back();
    EXPECT_FALSE(IsWholeNavTile(whole));
    // Restores the length, so the next refusal comes from the raised polygon count, which calls
    // for more bytes than the buffer has.
    whole.push_back(0);
    reinterpret_cast<dtMeshHeader*>(whole.data())->polyCount += 1;
    EXPECT_FALSE(IsWholeNavTile(whole));
}
