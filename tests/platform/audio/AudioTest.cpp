/*
 * Plays sounds through audio sources and checks what is traced, logged and audible. Without a
 * device a play is silent but still traced, so the base fixture can check plays by reading the
 * trace back as JSON. The device fixture switches SDL to its dummy driver and allows the device,
 * which makes clip files really load and channels really run. The driver variable must be set
 * before the first play that may open the device. The last test reads a clip and a source from
 * content files it writes to a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "tests/support/SourceTree.h"

using namespace Engine;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // A variable that was not set before is removed again rather than left empty, since the two
    // are different to a program that reads it.
    ~ScopedAudioDriver() {
        if (previous) {
            setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    // Empty when the variable was not set at all.
    std::optional<std::string> previous;
};

class AudioTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Game");
    AudioSource& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();

    // The trace has to be kept from before the first play, because Sounds can find only lines held
    // in memory.
    void SetUp() override {
        runtime.Trace().KeepInMemory(true);
        Audio::Current().SetContentRoot(GameTest::ContentRoot());
    }

    // Creates the asset without looking at the file, so a test can name one that does not exist.
    // Each call needs a new name; the part after the last slash is what the trace shows as the
    // clip.
    AudioClip& Clip(const std::string& name, const std::string& file) {
        AudioClip& clip = runtime.Assets().Create<AudioClip>("assets/audio/" + name);
        clip.File = file;
        return clip;
    }

    // Each trace line is a JSON object of its own. Other kinds of line are dropped and the sounds
    // stay in the order they were played.
    std::vector<nlohmann::json> Sounds() {
        std::vector<nlohmann::json> sounds;
        for (const std::string& line : runtime.Trace().Lines()) {
            nlohmann::json parsed = nlohmann::json::parse(line);
            if (parsed["kind"] == "sound") sounds.push_back(parsed);
        }
        return sounds;
    }
};

// Mixing on SDL's dummy driver: a real device as far as SDL_mixer can tell, heard by no one.
class AudioDeviceTest : public AudioTest {
protected:
    // Set while the fixture is constructed, so the variable is in place before SetUp allows the
    // device.
    ScopedAudioDriver driver{"dummy"};

    // The base SetUp has to be called by hand, as overriding replaces it; without it there would
    // be no trace and no content root.
    void SetUp() override {
        AudioTest::SetUp();
        Audio::Current().AllowDevice(true);
    }
};

}  // namespace

TEST_F(AudioTest, WithoutADeviceEveryPlayIsSilentTracedAndWarnedAboutOnce) {
    source.Clip = Clip("Pop", "audio/no-such-file.wav");  // silent plays never read the file
    AudioClip& coin = Clip("Coin", "audio/coin.wav");
    // Capture starts before the first play: the warning comes only once, and a later capture would
    // miss it.
    ScopedLogCapture log;

    source.Play();
    source.PlayOneShot(coin);
    source.SetMute(true);
    source.PlayOneShot(coin);

    // Three plays, one warning, yet three entries in the trace below: the warning is limited, the
    // trace is not.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(Audio::Current().IsDeviceOpen());
    EXPECT_FALSE(source.IsPlaying());
    const std::vector<nlohmann::json> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["clip"], "Pop");
    EXPECT_EQ(sounds[0]["object"], "Speaker");
    // An audible play leaves the key out altogether instead of writing false.
    EXPECT_FALSE(sounds[0].contains("muted"));
    EXPECT_EQ(sounds[1]["clip"], "Coin");
    EXPECT_EQ(sounds[2]["muted"], true) << "a muted play is still a play";
}

TEST_F(AudioTest, ADeviceThatFailsToOpenGivesTheSameSilenceAndOneWarning) {
    // SDL knows no driver of this name, so opening fails although the device is allowed on the
    // next line.
    ScopedAudioDriver driver("no-such-driver");
    Audio::Current().AllowDevice(true);
    AudioClip& coin = Clip("Coin", "audio/coin.wav");
    ScopedLogCapture log;

    source.PlayOneShot(coin);
    source.PlayOneShot(coin);

    EXPECT_FALSE(Audio::Current().IsDeviceOpen());
    // ASSERT guards the access to the first log entry below.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Entries()[0].message.find("silently"), std::string::npos) << log.Entries()[0].message;
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(AudioTest, ASourceWithoutAClipPlaysNothingAndAnAbsentOneShotIsAnError) {
    // A source with no clip is a valid setup and does nothing, not even a trace line. Passing an
    // empty reference to PlayOneShot is a caller's mistake and throws.
    source.Play();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_THROW(source.PlayOneShot(Ref<AudioClip>()), MissingReferenceError);
}

TEST_F(AudioDeviceTest, EveryShippedClipLoadsAndPlays) {
    for (const char* name : {"pop", "whoosh", "hit", "coin", "success", "fail"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(source.PlayOneShot(Clip(name, std::string("audio/") + name + ".wav")));
    }
    // Silent plays never read their files, so the clips count as loaded only if a device was
    // really open.
    EXPECT_TRUE(Audio::Current().IsDeviceOpen());
    EXPECT_EQ(Sounds().size(), 6u);
}

// A clip is read only from a regular file of a bounded size inside the content folder: a FIFO
// would block the game on its first sound and an endless device would fill memory.
TEST_F(AudioDeviceTest, AClipWhoseFileCannotBeReadIsAnErrorNamingTheFileAndNeverBlocks) {
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("overhead-clips-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "audio");
    // Nobody writes to this FIFO, so merely opening it for reading in the usual way would wait
    // forever.
    ASSERT_EQ(::mkfifo((root / "audio/fifo.wav").c_str(), 0600), 0);
    // The link lies inside the content folder but leads to a device, so the kind of file must be
    // judged at the link's target.
    std::filesystem::create_symlink("/dev/zero", root / "audio/zero.wav");
    std::ofstream(root / "audio/huge.wav").close();
    // Grows the empty file to one byte over the limit, the smallest size that must be refused,
    // without writing the data.
    std::filesystem::resize_file(root / "audio/huge.wav", AudioClip::MaxFileBytes + 1);
    Audio::Current().SetContentRoot(root);
    const std::pair<const char*, const char*> cases[] = {
        {"audio/ghost.wav", "'audio/ghost.wav' does not exist"},
        {"audio/fifo.wav", "'audio/fifo.wav' is not a regular file"},
        {"audio/zero.wav", "'audio/zero.wav' is not a regular file"},
        {"audio/huge.wav", "'audio/huge.wav' is larger than 16777216 bytes"},
        {"../audio/pop.wav", "'../audio/pop.wav' is not a path inside the content folder"},
        {"/dev/zero", "'/dev/zero' is not a path inside the content folder"},
    };
    // Numbers the assets Bad0 to Bad5, so every case creates one under a name of its own.
    int n = 0;
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        try {
            source.PlayOneShot(Clip("Bad" + std::to_string(n++), file));
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            // The text must match as well as the type, which ties each file to the reason it was
            // refused for.
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove_all(root);
}

TEST_F(AudioDeviceTest, MutingKeepsTheSoundGoingSilentlyAndVolumeAppliesToWhatPlays) {
    source.Clip = Clip("Whoosh", "audio/whoosh.wav");
    source.Loop = true;  // a loop never ends by itself, so nothing here depends on time
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    // The volume is looked up by the id of the source, which lets the later tests ask about
    // several sources apart.
    EXPECT_FLOAT_EQ(Audio::Current().AudibleVolume(source.Id()), 1.0f);

    source.SetMute(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Audio::Current().AudibleVolume(source.Id()), 0.0f);
    source.SetVolume(0.5f);
    EXPECT_EQ(Audio::Current().AudibleVolume(source.Id()), 0.0f) << "volume does not unmute";
    source.SetMute(false);
    // The volume set while muted was remembered and applies now. The tolerance allows for the
    // mixer storing volume in whole steps.
    EXPECT_NEAR(Audio::Current().AudibleVolume(source.Id()), 0.5f, 0.01f);

    // A play on a muted source starts silent and is heard once unmuted.
    source.Stop();
    // Muted between Stop and Play, so the new sound never had an audible moment from which its
    // volume could be carried over.
    source.SetMute(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Audio::Current().AudibleVolume(source.Id()), 0.0f);
    source.SetMute(false);
    EXPECT_NEAR(Audio::Current().AudibleVolume(source.Id()), 0.5f, 0.01f);
}

TEST_F(AudioDeviceTest, PlayReplacesTheLastPlayAndStopsWithItsSourceWhileOneShotsGoOn) {
    AudioClip& whoosh = Clip("Whoosh", "audio/whoosh.wav");
    source.Clip = whoosh;
    source.Loop = true;
    source.Play();
    // The second Play takes the place of the first, so a single Stop further down is enough to
    // silence the source.
    source.Play();
    AudioSource& other = scene.CreateObject("Other").AddComponent<AudioSource>();
    other.Clip = whoosh;
    other.Loop = true;
    other.Play();

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(other.IsPlaying()) << "a source stops only its own sounds";

    // The channel `source` left is the first free one, so a third source now plays on it; the
    // former owner's changes must not reach it.
    AudioSource& third = scene.CreateObject("Third").AddComponent<AudioSource>();
    third.Clip = whoosh;
    third.Loop = true;
    third.Play();
    // This source no longer owns a channel. If it still remembered the old number, these two calls
    // would mute and stop the third source's sound.
    source.SetMute(true);
    source.Stop();
    EXPECT_TRUE(third.IsPlaying());
    EXPECT_FLOAT_EQ(Audio::Current().AudibleVolume(third.Id()), 1.0f);

    // Switching off the object must end the loop, as nothing else would stop a sound that never
    // finishes.
    third.Owner().SetActive(false);
    EXPECT_FALSE(third.IsPlaying()) << "a looping sound ends with its source";
    EXPECT_TRUE(other.IsPlaying());
}

TEST(AudioContentTest, ClipsAndSourcesAreReadFromContent) {
    // Both registrations are needed: the content names Engine.AudioClip and Engine.AudioSource as
    // text, and the loader gets its types from this registry.
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    RegisterAudioTypes(registry);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "overhead-audio-content";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets/audio");
    std::filesystem::create_directories(root / "scenes");
    // An ofstream does not create folders and fails silently without them, which is why the
    // directories are made first.
    auto write = [&](const std::filesystem::path& file, const nlohmann::json& json) {
        std::ofstream(root / file) << json.dump();
    };
    write("project.json", {{"buildScenes", {"Menu"}}});
    write("assets/audio/Coin.json", {{"type", "Engine.AudioClip"}, {"fields", {{"File", "audio/coin.wav"}}}});
    // In nlohmann's brace lists, a list of pairs that start with a string becomes an object and
    // other lists become arrays. The extra pair of braces therefore makes "objects" and
    // "components" arrays with one element.
    write("scenes/Menu.json",
          {{"objects",
            {{{"name", "Speaker"},
              {"components",
               {{{"type", "Engine.AudioSource"},
                 {"fields",
                  {{"Clip", "assets/audio/Coin"}, {"Mute", true}, {"Loop", true}, {"Volume", 0.25}}}}}}}}}});

    Runtime content;
    content.Trace().KeepInMemory(true);
    ContentLoader loader(registry, root);
    // Comes before LoadScene, which asks for "Menu" by the name the project lists.
    loader.LoadProject(content);
    content.LoadScene("Menu", LoadMode::Single);
    content.RunFrames(2);
    Scene* menu = content.GetSceneByName("Menu");
    ASSERT_NE(menu, nullptr);
    const AudioSource* speaker = menu->RootObjects().at(0)->GetComponent<AudioSource>();
    ASSERT_NE(speaker, nullptr);
    // The scene gave only the asset path "assets/audio/Coin"; reading File through it shows the
    // reference led to the loaded clip. The name is the last part of that path.
    EXPECT_EQ(speaker->Clip->File, "audio/coin.wav");
    EXPECT_EQ(speaker->Clip->Name(), "Coin");
    EXPECT_TRUE(speaker->Mute());
    EXPECT_TRUE(speaker->Loop);
    EXPECT_FLOAT_EQ(speaker->Volume(), 0.25f);
    std::filesystem::remove_all(root);
}
