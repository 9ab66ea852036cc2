// The audio manager's volume model: attenuation, the mute and focus rules,
// and the "audio" configuration section.

#include "core/app_events.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "platform/audio/audio.h"
#include "platform/audio/volume_group.h"
#include "platform/audio/wave.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

TEST(AudioManager, VolumesBecomeAttenuationInSinglePrecisionSteps)
{
    // Attenuation is in hundredths of a decibel, 2000 x log10(volume), cut towards zero: 0.5 gives
    // -602.06 and so -602, 0.999 gives -0.87 and so 0. For 0.1 the exact answer is -2000, and
    // single precision lands just short of it. Zero and negative volumes have no logarithm and get
    // the floor of -10000.
    const struct {
        float volume;
        int attenuation;
    } cases[] = {
        {0.5f, -602}, {0.999f, 0}, {1.0f, 0}, {0.00001f, -10000}, {0.1f, -1999}, {0.0f, -10000}, {-1.0f, -10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(volumeToAttenuation(c.volume), c.attenuation) << c.volume;
    masterVolume = 0.5f;
    EXPECT_EQ(volumeToAttenuation(1.0f), -602) << "the master factor is applied inside";
    // The master volume is a global, so it is put back for the tests that follow in the same
    // process.
    masterVolume = 1.0f;
}

TEST(AudioManager, GroupsAreFoundByNameAndMissingNamesFindTheDummyGroup)
{
    int music = ensureVolumeGroup("music");
    EXPECT_EQ(ensureVolumeGroup("music"), music);
    EXPECT_TRUE(volumeGroupExists("music"));
    EXPECT_FALSE(volumeGroupExists("Music"));
    EXPECT_EQ(findVolumeGroup("music").bit, music);
    // A lookup that fails still returns a usable group, so callers who must know whether a name
    // exists have to ask volumeGroupExists.
    EXPECT_EQ(findVolumeGroup("nothing").name, "dummy_volume_group");
    EXPECT_EQ(findVolumeGroup("nothing").bit, 0);
    setGroupVolume(music, 0.25f);
    EXPECT_FLOAT_EQ(getGroupVolume(music), 0.25f);
}

class AudioSettings : public ::testing::Test {
protected:
    // The hooks are what lets the events fired below reach the audio manager. The sound member is
    // built before this body and destroyed after the destructor's, so the hooks are connected only
    // while it exists.
    AudioSettings() { connectAudioHooks(); }
    ~AudioSettings() override { disconnectStartupHooks(); }

    // A null user text stands for having no user configuration. Both documents are destroyed on
    // return, so handlers may read them only during the event.
    static void load(const char* sysText, const char* userText)
    {
        test::ParsedDocument sys(sysText);
        std::unique_ptr<test::ParsedDocument> user(userText ? new test::ParsedDocument(userText) : nullptr);
        fireEvent<EventLoadConfigArgListType>(const_cast<XmlElement*>(sys.get()),
                                              user ? const_cast<XmlElement*>(user->get()) : nullptr);
    }

    static std::string written()
    {
        XmlWriter writer;
        fireEvent<EventSaveConfigArgListType>(&writer);
        return writer.buffer().joined();
    }

    static void focus(bool focused) { fireEvent<EventAppFocusArgListType>(focused); }

    test::SoundFixture sound;
};

TEST_F(AudioSettings, TheSectionMakesItsGroupsAndIsWrittenBackWithoutTheDummy)
{
    load("<sysconfig/>", R"(<config><audio music="128" wave="383" muted="1"/></config>)");
    ASSERT_TRUE(volumeGroupExists("music"));
    EXPECT_FLOAT_EQ(findVolumeGroup("music").volume, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(findVolumeGroup("wave").volume, 127.0f / 255.0f) << "the low byte of 383";
    EXPECT_TRUE(audioMuted);
    EXPECT_EQ(masterVolume, 0.0f);

    initAudio();
    // Bit 0 belongs to the dummy group, so the first group made after it gets 1.
    EXPECT_EQ(findVolumeGroup("music").bit, 1) << "made by the section, first";
    findVolumeGroup("music").volume = 0.5f;
    findVolumeGroup("wave").volume = 0.25f;
    findVolumeGroup("dummy_volume_group").volume = 0.5f;
    // Volumes are written as volume x 255 without rounding up: 127.5 becomes 127 and 63.75 becomes
    // 63. The dummy's volume was changed above to show that it is left out even then.
    EXPECT_EQ(written(), "<audio music=\"127\" wave=\"63\" stream=\"255\" loop=\"255\" muted=\"1\"/>\n");

    load("<sysconfig/>", "<config/>");
    EXPECT_TRUE(audioMuted) << "no section changes nothing";
}

TEST_F(AudioSettings, LosingTheFocusSilencesUnlessTheSectionKeepsAVolume)
{
    initAudio();
    Wave* wave = sound.loadWave("tone", test::wavFile({}, test::toneBytes({}, 1000.0, 480, 16000.0)), true);
    ASSERT_TRUE(wave->play(1.0f));
    // The level at full volume is the yardstick; later levels must equal it exactly.
    double full = sound.levelOver(20);
    ASSERT_GT(full, 0.0);

    load("<sysconfig/>", nullptr);
    focus(false);
    EXPECT_EQ(sound.levelOver(20), 0.0) << "no lost_focus section: silent";
    focus(true);
    EXPECT_EQ(sound.levelOver(20), full);

    load(R"(<sysconfig><lost_focus volume="255"/></sysconfig>)", nullptr);
    focus(false);
    EXPECT_EQ(sound.levelOver(20), full);

    // Muted, the focus coming back keeps the silence until unmuted.
    setMuted(true);
    // The section loaded above still keeps full volume without focus, so the silence here can come
    // only from the mute.
    focus(false);
    focus(true);
    EXPECT_EQ(sound.levelOver(20), 0.0);
    // Clearing the mute through setMuteAll also undoes the earlier setMuted, so both work on one
    // state.
    setMuteAll(false);
    EXPECT_FALSE(getMuteAll());
    EXPECT_EQ(sound.levelOver(20), full);
}

} // namespace
} // namespace kesto
