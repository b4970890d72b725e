/*
 * Writes small content folders to disk and runs a ContentLoader over them, checking both what a
 * good project becomes in the runtime and what a broken one is reported as. The fixture registers
 * two test types, Note and Wiring, beside the engine's own and writes a minimal project; a test
 * adds its scene and template files before it builds a loader on the same folder. Problems then
 * runs both checking stages, after which a test either compares the problems or loads the scene
 * and inspects its objects. The order matters: register types, write files, load the project, load
 * the scene, run frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// An asset with one field and two operations. The bumps counter makes the effect of response calls
// visible: Bump adds 1 and Add adds its argument, so a total tells which calls arrived.
class Note final : public Asset {
public:
    OVERHEAD_TYPE("Tests.Note")
    std::string text;
    int bumps = 0;
    void Bump() { ++bumps; }
    void Add(int amount) { bumps += amount; }
};

// Has a field of each kind the scenes below fill in: a number, references to an asset, an object
// and a component, a list of vectors, and response lists with and without an argument.
class Wiring final : public Component {
public:
    OVERHEAD_TYPE("Tests.Wiring")
    float speed = 1.0f;
    Ref<Note> note;
    Ref<SceneObject> other;
    Ref<Camera> camera;
    std::vector<glm::vec3> points;
    ResponseList<> onFire;
    ResponseList<int> onScore;
    // Kept as a flag because speed cannot be checked later: OnUpdate overwrites it.
    bool createdWithFields = false;
    // True only if the note was resolved and speed was already 2.5, the value in ValidScene. With
    // fields set after OnCreate, speed would still be 1 and note unset, giving false.
    void OnCreate() override { createdWithFields = note && speed == 2.5f; }
    // Reaches through both references every frame, as play code does.
    void OnUpdate() override { speed = static_cast<float>(note->text.size() + other->Name().size()); }
};

// A content folder written by the test, removed afterwards.
struct ContentLoaderTest : ::testing::Test {
    // The test's name keeps the folders of two tests in this fixture apart. A later run can arrive
    // at the same path, which is why SetUp clears it before writing.
    fs::path root = fs::temp_directory_path() /
                    ("overhead-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared before the runtime, so it is destroyed after it.
    TypeRegistry registry;
    Runtime runtime;

    void SetUp() override {
        fs::remove_all(root);
        // Needed for the scenes that use Engine.Camera.
        RegisterEngineTypes(registry);
        // The strings are the names that JSON uses. A name not registered here, such as the
        // operation Fly in a later test, is a content problem. The bumps counter is left out, so
        // it changes only through the operations.
        registry.Asset<Note>()
            .Field("text", &Note::text)
            .Operation("Bump", &Note::Bump)
            .Operation("Add", &Note::Add);
        // The order of the reference fields shows up in the message for a missing reference, which
        // lists 'other' before 'camera'.
        registry.Component<Wiring>()
            .Field("speed", &Wiring::speed)
            .Field("note", &Wiring::note)
            .Field("other", &Wiring::other)
            .Field("camera", &Wiring::camera)
            .Field("points", &Wiring::points)
            .Field("onFire", &Wiring::onFire)
            .Field("onScore", &Wiring::onScore);
        // Main stands for scenes/Main.json, which a test writes itself. Player is the one tag
        // declared, so the tag Boss in a later test is refused.
        Write("project.json", R"({"buildScenes": ["Main"], "tags": ["Player"]})");
        // Content refers to this file as assets/Note, without the extension.
        Write("assets/Note.json", R"({"type": "Tests.Note", "fields": {"text": "hello"}})");
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates the folders on the way and replaces a file of the same name. The stream is a
    // temporary, so it is flushed and closed at the end of the statement and the loader reads a
    // complete file.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    // Joins the two ways problems are told: LoadProject throws them, CheckScenesAndTemplates
    // returns them. If the project fails, the second stage is not run and only the first stage's
    // problems come back. An empty result means both passed and the runtime can be asked for the
    // scene.
    std::vector<ContentProblem> Problems(ContentLoader& loader) {
        try {
            loader.LoadProject(runtime);
        } catch (const ContentError& error) {
            return error.Problems();
        }
        return loader.CheckScenesAndTemplates(runtime);
    }
};

// The same path "Camera" fills two fields differently: 'other' gets the object, 'camera' the
// Camera component on it, as the field's type asks. The onFire calls carry fixed arguments where
// one is needed, while the onScore call has none and relies on the invoker. The override's path
// "Lid" is relative to the root of the template instance.
const char* const ValidScene = R"({"objects": [
  {"name": "Camera", "tag": "Player", "components": [{"type": "Engine.Camera"}]},
  {"name": "Holder", "position": [1, 2, 3], "components": [{"type": "Tests.Wiring", "fields": {
     "speed": 2.5, "note": "assets/Note", "other": {"object": "Camera"},
     "camera": {"object": "Camera"}, "points": [[0, 1, 2]],
     "onFire": [{"target": "assets/Note", "operation": "Bump"},
                {"target": "assets/Note", "operation": "Add", "argument": 10},
                {"target": {"object": "Camera"}, "operation": "SetActive", "argument": false}],
     "onScore": [{"target": "assets/Note", "operation": "Add"}]}}],
   "children": [{"template": "templates/Crate", "name": "Crate1",
                 "overrides": [{"path": "Lid", "type": "Tests.Wiring", "fields": {"speed": 9}}]}]}
]})";

// The path "." means the root of the instance being made, so every copy of the crate has a lid
// that points to its own crate.
const char* const CrateTemplate = R"({"object": {"name": "Crate", "children": [
  {"name": "Lid", "components": [{"type": "Tests.Wiring", "fields": {"other": {"object": "."}}}]}]}})";

}  // namespace

TEST_F(ContentLoaderTest, LoadsAWiredSceneWithTemplatesAndFieldsSetBeforeCreate) {
    Write("scenes/Main.json", ValidScene);
    Write("templates/Crate.json", CrateTemplate);
    ContentLoader loader(registry, root);
    ASSERT_TRUE(Problems(loader).empty());

    runtime.LoadScene("Main", LoadMode::Single);
    // LoadScene hands back a load that may still be pending, so the scene is looked up only after
    // a frame has run.
    runtime.RunFrame();
    Scene* scene = runtime.GetSceneByName("Main");
    ASSERT_NE(scene, nullptr);
    auto* wiring = scene->FindObject("Holder")->GetComponent<Wiring>();
    ASSERT_NE(wiring, nullptr);
    // Reading speed here would not do: an update sets it to 5 + 6 = 11, the lengths of "hello" and
    // "Camera".
    EXPECT_TRUE(wiring->createdWithFields);
    EXPECT_EQ(wiring->note->text, "hello");
    EXPECT_EQ(wiring->other.Get(), scene->FindObject("Camera"));
    EXPECT_EQ(wiring->camera.Get(), scene->FindObject("Camera")->GetComponent<Camera>());
    EXPECT_EQ(scene->FindObject("Holder")->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));

    wiring->onFire.Invoke();
    // Bump adds 1 and Add its fixed 10, so 0 + 1 + 10 = 11. The third call switches the camera
    // object off.
    EXPECT_EQ(wiring->note->bumps, 11);
    EXPECT_FALSE(scene->FindObject("Camera")->ActiveSelf());
    // The count goes from 11 to 11 + 5 = 16.
    wiring->onScore.Invoke(5);
    EXPECT_EQ(wiring->note->bumps, 16)
        << "a one-argument call without a fixed argument takes the passed value";

    // The instance is found as Crate1, the name given in the scene, and not as Crate, the name in
    // the template.
    SceneObject* lid = scene->FindObject("Holder/Crate1/Lid");
    ASSERT_NE(lid, nullptr);
    // The override's 9 replaces the default of 1. It also outlasts an update: this lid has no
    // note, so OnUpdate fails on that reference before it assigns speed.
    EXPECT_EQ(lid->GetComponent<Wiring>()->speed, 9.0f);
    EXPECT_EQ(lid->GetComponent<Wiring>()->other.Get(), scene->FindObject("Holder/Crate1"));

    // Made without a name of its own, so the copy keeps the template's. Its lid must point to this
    // copy and not to the Crate1 already in the scene.
    SceneObject& copy = loader.Instantiate("templates/Crate", *scene);
    EXPECT_EQ(copy.Name(), "Crate");
    EXPECT_EQ(copy.FindChild("Lid")->GetComponent<Wiring>()->other.Get(), &copy);
}

// A missing reference met in play names the object, the component and the fields left unset.
TEST_F(ContentLoaderTest, AMissingReferenceInPlayNamesTheObjectComponentAndUnsetField) {
    // Only the note is set, so OnUpdate gets through its first reference and fails on 'other'.
    Write("scenes/Main.json", R"({"objects": [{"name": "Rig", "children": [{"name": "Holder", "components": [
        {"type": "Tests.Wiring", "fields": {"note": "assets/Note"}}]}]}]})");
    ContentLoader loader(registry, root);
    // A reference field left out of the JSON is not a content problem; it shows only when the
    // reference is used.
    ASSERT_TRUE(Problems(loader).empty());
    // Switched on before the load, so that errors from the first frame on are kept.
    runtime.Trace().KeepInMemory(true);
    runtime.LoadScene("Main", LoadMode::Single);
    runtime.RunFrames(2);
    std::vector<std::string> errors;
    for (const std::string& line : runtime.Trace().Lines()) {
        // A trace line is a JSON object with a kind, and an error carries its text in message.
        const auto entry = nlohmann::json::parse(line);
        if (entry["kind"] == "error") errors.push_back(entry["message"]);
    }
    ASSERT_FALSE(errors.empty());
    // Although OnUpdate does not touch 'camera', it is listed too: the message names the
    // component's unset references, not just the one that was used. The object is given by its
    // full path from the scene root.
    EXPECT_EQ(errors.front(),
              "A reference to a missing or destroyed object was used (in Tests.Wiring on 'Rig/Holder'; the "
              "fields 'other', "
              "'camera' are not set)");
}

TEST_F(ContentLoaderTest, ReportsEveryProblemWithFileAndJsonPath) {
    // One mistake must not hide the next: an unknown component type, a value of the wrong type, an
    // unknown field, a missing asset, a missing object, an unknown operation and an undeclared tag
    // stand side by side.
    Write("scenes/Main.json", R"({"objects": [
      {"name": "A", "components": [
        {"type": "Tests.Missing"},
        {"type": "Tests.Wiring", "fields": {"speed": "fast", "colour": 1, "note": "assets/Nope",
                                            "other": {"object": "Ghost"},
                                            "onFire": [{"target": "assets/Note", "operation": "Fly"}]}}]},
      {"name": "B", "tag": "Boss"}
    ]})");
    ContentLoader loader(registry, root);
    std::vector<std::string> found;
    for (const ContentProblem& p : Problems(loader)) found.push_back(p.file + ":" + p.jsonPath);
    // The pointers count from 0. The unknown operation is reported at the call's target, not at
    // its operation key.
    std::vector<std::string> expected{
        "scenes/Main.json:/objects/0/components/0",
        "scenes/Main.json:/objects/0/components/1/fields/speed",
        "scenes/Main.json:/objects/0/components/1/fields/colour",
        "scenes/Main.json:/objects/0/components/1/fields/note",
        "scenes/Main.json:/objects/0/components/1/fields/other",
        "scenes/Main.json:/objects/0/components/1/fields/onFire/0/target",
        "scenes/Main.json:/objects/1/tag",
    };
    // Sorting both sides leaves the order of reporting open, but a missing, extra or repeated
    // problem still fails the comparison.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(ContentLoaderTest, ASceneWithAProblemIsNotLoadedAtAll) {
    Write("scenes/Main.json",
          R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})");
    ContentLoader loader(registry, root);
    // Called directly, without the scene check. It accepts the project although Main holds an
    // unknown type, so the fault is met when the scene is loaded.
    loader.LoadProject(runtime);
    auto load = runtime.LoadScene("Main", LoadMode::Single);
    runtime.RunFrames(2);
    EXPECT_FALSE(load->IsDone());
    // Object A is valid, yet no scene with only A in it appears.
    EXPECT_EQ(runtime.GetSceneByName("Main"), nullptr);
}

TEST_F(ContentLoaderTest, BrokenAssetsAndProjectStopTheLoad) {
    // Valid JSON with a number where text is needed, while the next file breaks off after nine
    // characters, hence column 10 in the message below.
    Write("assets/Bad.json", R"({"type": "Tests.Note", "fields": {"text": 3}})");
    Write("assets/Garbage.json", R"({"type": )");
    Write("scenes/Main.json", R"({"objects": []})");
    ContentLoader loader(registry, root);
    try {
        loader.LoadProject(runtime);
        FAIL() << "expected a content error";
    } catch (const ContentError& error) {
        // A file that is not JSON comes first: later problems may follow from it.
        ASSERT_EQ(error.Problems().size(), 2u);
        // Garbage leads although Bad sorts before it by name.
        EXPECT_EQ(error.Problems()[0].ToString(),
                  "assets/Garbage.json:/: is not valid JSON: parse error at line 1, column 10: syntax error "
                  "while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal");
        EXPECT_EQ(error.Problems()[1].file, "assets/Bad.json");
        EXPECT_EQ(error.Problems()[1].jsonPath, "/fields/text");
    }
    // The project file lists Main, but a failed load leaves no build scene registered.
    EXPECT_EQ(runtime.BuildSceneCount(), 0);
}

TEST_F(ContentLoaderTest, TemplatesNestOnlySoDeep) {
    // T0 holds an instance of T1, which holds one of T2, … one past the limit.
    const size_t chain = ContentLoader::MaxTemplateNesting + 1;
    for (size_t i = 0; i < chain; ++i) {
        const std::string inner =
            i + 1 < chain ? R"(, "children": [{"template": "templates/T)" + std::to_string(i + 1) + R"("}])"
                          : "";
        // For i = 0 this gives an object named T0 whose one child is an instance of templates/T1.
        // The last file, T16, has no children and ends the chain.
        Write("templates/T" + std::to_string(i) + ".json",
              R"({"object": {"name": "T)" + std::to_string(i) + "\"" + inner + "}}");
    }
    Write("scenes/Main.json", R"({"objects": [{"template": "templates/T0"}]})");
    ContentLoader loader(registry, root);
    std::vector<std::string> lines;
    for (const ContentProblem& problem : Problems(loader)) lines.push_back(problem.ToString());
    // T0 is the first level and T15 the sixteenth, so the problem is placed at T15's child, the
    // instance of T16. Searching the lines allows other problems beside this one.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "templates/T15.json:/object/children/0: templates nest deeper than 16 here"),
              lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(ContentLoaderTest, ABrokenTemplateIsToldOnceAtItsOwnFile) {
    Write("templates/Broken.json", R"({"object": )");
    // Two instances of one broken template: the parse error must come once, while both places that
    // use it get a problem of their own.
    Write("scenes/Main.json",
          R"({"objects": [{"template": "templates/Broken"}, {"template": "templates/Broken"}]})");
    ContentLoader loader(registry, root);
    std::vector<std::string> lines;
    for (const ContentProblem& problem : Problems(loader)) lines.push_back(problem.ToString());
    const auto own = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("templates/Broken.json:/: is not valid JSON: parse error");
    });
    EXPECT_EQ(own, 1) << ::testing::PrintToString(lines);
    for (const char* instance :
         {"scenes/Main.json:/objects/0/template", "scenes/Main.json:/objects/1/template"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            std::string(instance) + ": the template 'templates/Broken' does not load"),
                  lines.end())
            << ::testing::PrintToString(lines);
    }
}

TEST_F(ContentLoaderTest, AmbiguousPathsAreRefused) {
    // The path "Twin" matches two root objects, and the loader must report that instead of picking
    // the first.
    Write("scenes/Main.json", R"({"objects": [{"name": "Twin"}, {"name": "Twin"},
      {"name": "C", "components": [{"type": "Tests.Wiring", "fields": {"other": {"object": "Twin"}}}]}]})");
    ContentLoader loader(registry, root);
    const auto problems = Problems(loader);
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("ambiguous"), std::string::npos);
}
