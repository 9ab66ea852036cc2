// The single-instance hand-over between two processes of the program, and the
// bounds of what one instance accepts from another.

#include "app/window_config.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kesto::test {
namespace {

// Runs the first instance in a forked child and the second in the test process. Both find each
// other through instanceDirectory, which is set before the fork so that the child inherits it.
// Bytes on two pipes tell the parent when the child is up and the child when to quit.
class HandOverTest : public ProgramFixture {
protected:
    HandOverTest()
    {
        compat::options().instanceDirectory = folder_.pathOf("instances");
        for (const char* name : {"Game", "GAME", "Other"})
            std::filesystem::create_directories(folder_.pathOf(name));
    }

    ~HandOverTest() override
    {
        // Tests that start no child leave child_ at -1 and skip this. The child is waited for
        // here, before folder_ is removed, so it never loses its folder while running.
        if (child_ > 0) {
            char quit = 'Q';
            EXPECT_EQ(write(control_[1], &quit, 1), 1);
            int status = 0;
            waitpid(child_, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the running instance ended normally";
        }
    }

    // Starts the first instance in a child process, in that folder, and
    // returns once its window is up.
    void startRunningInstance(const char* folder, bool singleInstance)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(control_), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            close(ready[0]);
            // The read below runs on every presented frame. If it blocked, the child would stall
            // in its first frame and could not answer the second instance.
            fcntl(control_[0], F_SETFL, O_NONBLOCK);
            std::filesystem::current_path(folder_.pathOf(folder));
            windowConfig().singleInstance = singleInstance;
            compat::onPresent([&](int frame) {
                char byte = 'R';
                if (frame == 1 && write(ready[1], &byte, 1) != 1)
                    _exit(2);
                if (read(control_[0], &byte, 1) == 1)
                    compat::injectClose();
            });
            // _exit skips the destructors of the copied fixture; otherwise the child would delete
            // the temporary folder that the parent still uses.
            _exit(compat::runProgram(WinMain) == 0 ? 0 : 1);
        }
        // With the parent's write end closed, a child that dies before its first frame ends the
        // read with 0 bytes, and the test fails instead of waiting forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
    }

    int startSecondInstance(const char* folder)
    {
        std::filesystem::current_path(folder_.pathOf(folder));
        // Lets the program run for three frames if it starts normally, so the tests tell the
        // outcomes apart by frame count: 3 when it ran, 0 when it handed over.
        return run(3);
    }

    TempFolder folder_;

private:
    pid_t child_ = -1;
    int control_[2] = {-1, -1};
};

TEST_F(HandOverTest, TheSameFolderIgnoringCaseIsHandedOverWhileSingleInstanceIsOn)
{
    startRunningInstance("Game", true);
    EXPECT_EQ(startSecondInstance("GAME"), 0);
    EXPECT_EQ(compat::presentedFrames(), 0) << "the second instance created nothing";
    EXPECT_TRUE(compat::messageBoxes().empty());
}

TEST_F(HandOverTest, WithSingleInstanceOffBothRun)
{
    // The flag is set in the child after the fork, so it changes the running instance alone and
    // the second one keeps its own setting.
    startRunningInstance("Game", false);
    EXPECT_EQ(startSecondInstance("Game"), 0);
    EXPECT_EQ(compat::presentedFrames(), 3);
}

TEST_F(HandOverTest, AnotherFolderStartsNormally)
{
    startRunningInstance("Game", true);
    EXPECT_EQ(startSecondInstance("Other"), 0);
    EXPECT_EQ(compat::presentedFrames(), 3);
}

TEST_F(HandOverTest, AnInstanceThatEndedWithoutCleaningUpIsSkippedAndForgotten)
{
    std::filesystem::create_directories(compat::options().instanceDirectory);
    std::filesystem::permissions(compat::options().instanceDirectory, std::filesystem::perms::owner_all);
    std::string stale = compat::options().instanceDirectory + "/KestoQWT_WndClass.1.sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound Unix socket leaves its file in place, which is just what a crashed instance
    // leaves behind: a name that exists but refuses connections.
    close(fd);

    EXPECT_EQ(startSecondInstance("Game"), 0);
    EXPECT_EQ(compat::presentedFrames(), 3);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// Another process of the same user talking to this instance's socket.
class RawPeer {
public:
    explicit RawPeer(const std::string& directory)
    {
        DIR* dir = opendir(directory.c_str());
        // The last socket file found wins, so the directory should hold only the one of the
        // instance under test.
        while (dirent* entry = dir ? readdir(dir) : nullptr)
            if (std::string(entry->d_name).find(".sock") != std::string::npos)
                path_ = directory + "/" + entry->d_name;
        if (dir)
            closedir(dir);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { close(fd_); }

    bool connected() const { return connected_; }
    void send(const void* bytes, std::size_t size) { EXPECT_EQ(::send(fd_, bytes, size, 0), ssize_t(size)); }
    // The reply, or -99 when the instance closed without one.
    std::int64_t reply()
    {
        // The peer runs inside the instance's own frames, so a blocking receive would stop the
        // very loop that has to answer. An answer that has not arrived yet also reads as -99.
        std::int64_t answer = -99;
        return recv(fd_, &answer, sizeof answer, MSG_DONTWAIT) == sizeof answer ? answer : -99;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool connected_ = false;
};

// Sent as raw bytes ahead of the text. The fields fill 16 bytes without padding, so their order
// and widths are part of the exchange.
struct Record {
    std::uint32_t magic = 0x4B435044;
    std::uint32_t size = 0;
    std::uint64_t data = 450;
};

TEST_F(HandOverTest, ReceivedTextIsBoundedByItsByteCountAndARecordTooLargeIsRefused)
{
    windowConfig().singleInstance = true;
    std::filesystem::current_path(folder_.pathOf("Game"));
    char cwd[260] = {};
    GetCurrentDirectoryA(sizeof cwd, cwd);
    std::string directory(cwd);

    // Starts at a value that neither check expects, so a callback that never ran cannot pass for a
    // reply.
    std::int64_t boundedReply = -1;
    std::int64_t oversizedReply = -1;
    RawPeer* bounded = nullptr;
    RawPeer* oversized = nullptr;
    at(2, [&] {
        bounded = new RawPeer(compat::options().instanceDirectory);
        ASSERT_TRUE(bounded->connected());
        // The directory followed by bytes past the count, without a NUL.
        std::string text = directory + "XYZ";
        Record record;
        // Counts the directory without the three extra letters. If the instance compared up to a
        // NUL or to the end of the data, the paths would differ and the hand-over would be
        // declined.
        record.size = static_cast<std::uint32_t>(directory.size());
        bounded->send(&record, sizeof record);
        bounded->send(text.data(), text.size());

        oversized = new RawPeer(compat::options().instanceDirectory);
        Record huge;
        // Claims 1 GiB and sends no text at all, so the refusal has to come from the header alone,
        // not from waiting for the bytes.
        huge.size = 1u << 30;
        oversized->send(&huge, sizeof huge);
    });
    // Two frames later, which gives the instance time to read both records and answer.
    at(4, [&] {
        boundedReply = bounded->reply();
        oversizedReply = oversized->reply();
        delete bounded;
        delete oversized;
    });

    EXPECT_EQ(run(5), 0);

    EXPECT_EQ(boundedReply, 0) << "taken over: only the counted bytes were compared";
    EXPECT_EQ(oversizedReply, -99) << "refused without an answer";
}

} // namespace
} // namespace kesto::test
