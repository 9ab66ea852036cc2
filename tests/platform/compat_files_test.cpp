/*
 * Runs the Win32-style file calls against real files in a temporary folder: plain and overlapped
 * reads, writes, moves, deletes, directories and their error codes. The fixture writes a
 * sixteen-byte data.bin and keeps the handle, event, record and buffer that the tests share. Tests
 * of delayed completion choose a file mode before they read, then poll or wait for the result.
 * Expected failures are checked by the return value and then by GetLastError, which has to be read
 * before another call can replace it.
 */
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kesto::test::TempFolder;

class CompatFiles : public ::testing::Test {
protected:
    CompatFiles()
    {
        // The folder is entered first, because the tests open their files by relative names.
        folder_.enter();
        // The character at an offset is that offset as a hexadecimal digit, so offset 10 reads as
        // "a" and results show where they were read.
        folder_.write("data.bin", "0123456789abcdef");
    }

    // This body runs before the members are destroyed, so the handles are closed while the folder,
    // the record and the buffer still exist. A failed open leaves INVALID_HANDLE_VALUE in the
    // member, which must not be closed.
    ~CompatFiles() override
    {
        for (HANDLE handle : {file_, event_})
            if (handle && handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
    }

    void openOverlapped(const char* path = "data.bin")
    {
        file_ = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        ASSERT_NE(file_, INVALID_HANDLE_VALUE);
        // A manual-reset event that starts unsignalled: a wait that succeeds does not clear it.
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        overlapped_.hEvent = event_;
    }

    TempFolder folder_;
    HANDLE file_ = nullptr;
    HANDLE event_ = nullptr;
    // The record and the buffer are members because a pending read uses both after ReadFile has
    // returned.
    OVERLAPPED overlapped_{};
    char buffer_[32] = {};
    DWORD bytes_ = 0;
};

TEST_F(CompatFiles, PlainReadsMoveTheFilePosition)
{
    file_ = CreateFileA("data.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file_, INVALID_HANDLE_VALUE);
    // Starts as 7 so that the zero checked below must have been written by the call.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file_, &high), 16u);
    EXPECT_EQ(high, 0u);

    ASSERT_TRUE(ReadFile(file_, buffer_, 4, &bytes_, nullptr));
    EXPECT_EQ(std::string(buffer_, bytes_), "0123");
    LONG positionHigh = 0;
    // Moving by 0 from the current position is the way to ask for it; after four bytes it is 4.
    EXPECT_EQ(SetFilePointer(file_, 0, &positionHigh, FILE_CURRENT), 4u);
    EXPECT_EQ(SetFilePointer(file_, -2, nullptr, FILE_END), 14u);
    ASSERT_TRUE(ReadFile(file_, buffer_, 8, &bytes_, nullptr));
    // Eight bytes were asked for at offset 14 and two were left. A short read still succeeds.
    EXPECT_EQ(std::string(buffer_, bytes_), "ef");
    ASSERT_TRUE(ReadFile(file_, buffer_, 8, &bytes_, nullptr)) << "a plain read at the end moves nothing";
    EXPECT_EQ(bytes_, 0u);
    EXPECT_EQ(SetFilePointer(file_, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

    // A record on a plain handle reads at its offset, inside the call.
    overlapped_.Offset = 10;
    ASSERT_TRUE(ReadFile(file_, buffer_, 3, &bytes_, &overlapped_));
    EXPECT_EQ(std::string(buffer_, bytes_), "abc");
    // 10 + 3 = 13: on a handle opened without the overlapped flag, a read with a record does move
    // the position.
    EXPECT_EQ(SetFilePointer(file_, 0, nullptr, FILE_CURRENT), 13u);
}

TEST_F(CompatFiles, SynchronousModeCompletesOverlappedReadsInsideTheCall)
{
    openOverlapped();
    overlapped_.Offset = 2;
    ASSERT_TRUE(ReadFile(file_, buffer_, 5, &bytes_, &overlapped_));
    EXPECT_EQ(std::string(buffer_, bytes_), "23456");
    // A timeout of 0 only looks at the event, so it must have been signalled before ReadFile
    // returned.
    EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(bytes_, 5u);
    EXPECT_EQ(SetFilePointer(file_, 0, nullptr, FILE_CURRENT), 0u) << "overlapped reads leave the position";
}

TEST_F(CompatFiles, DeferredModeReportsIncompleteTheGivenNumberOfPolls)
{
    // The mode is set before the read is issued, and 2 is the number of polls that will find it
    // unfinished.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 2);
    openOverlapped();
    overlapped_.Offset = 12;
    ASSERT_FALSE(ReadFile(file_, buffer_, 2048, &bytes_, &overlapped_));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    for (int poll = 0; poll < 2; ++poll) {
        EXPECT_FALSE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
        EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    }
    // The third poll completes the read, with the four bytes from offset 12 to the end.
    ASSERT_TRUE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(std::string(buffer_, bytes_), "cdef") << "a read past the end gives the bytes there are";
}

TEST_F(CompatFiles, AsynchronousModeCompletesOnAWorker)
{
    compat::setFileIoMode(compat::FileIoMode::Asynchronous);
    openOverlapped();
    // The worker fills the buffer after this returns, so its contents may be looked at only once
    // the wait below is over.
    ASSERT_FALSE(ReadFile(file_, buffer_, 16, &bytes_, &overlapped_));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    ASSERT_EQ(WaitForSingleObject(event_, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(std::string(buffer_, bytes_), "0123456789abcdef");

    // A wait for the result also works, and the worker keeps issue order.
    OVERLAPPED second{};
    second.Offset = 8;
    char other[8] = {};
    // The byte count is passed as null because it is not known yet; GetOverlappedResult supplies
    // it. The second record has no event, so its result is waited for through the file handle by
    // the TRUE argument.
    ReadFile(file_, buffer_, 4, nullptr, &overlapped_);
    ReadFile(file_, other, 8, nullptr, &second);
    ASSERT_TRUE(GetOverlappedResult(file_, &second, &bytes_, TRUE));
    EXPECT_EQ(std::string(other, bytes_), "89abcdef");
    ASSERT_TRUE(GetOverlappedResult(file_, &overlapped_, &bytes_, TRUE));
    EXPECT_EQ(std::string(buffer_, bytes_), "0123");
}

TEST_F(CompatFiles, FailuresEndOperationsInsteadOfLeavingThemPending)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    openOverlapped();

    // Offset 16 is exactly the file's size. With one deferred poll the first query finds the read
    // unfinished and the second gets the end-of-file error, where a plain read there succeeds with
    // 0 bytes.
    overlapped_.Offset = 16;
    ASSERT_FALSE(ReadFile(file_, buffer_, 4, &bytes_, &overlapped_));
    EXPECT_FALSE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_FALSE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF) << "an overlapped read at the end fails";

    overlapped_.Offset = 0;
    // With false the failure shows at once from ReadFile. With true, further down, the read is
    // first accepted as pending and the fault comes out on the second poll.
    compat::failNextFileIo(1, false);
    EXPECT_FALSE(ReadFile(file_, buffer_, 4, &bytes_, &overlapped_));
    EXPECT_EQ(GetLastError(), ERROR_READ_FAULT);

    compat::failNextFileIo(1, true);
    ASSERT_FALSE(ReadFile(file_, buffer_, 4, &bytes_, &overlapped_));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_FALSE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    EXPECT_FALSE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_READ_FAULT);
}

TEST_F(CompatFiles, CancelAbortsPendingOperations)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 5);
    openOverlapped();
    // Nothing has been issued yet, so there is nothing to cancel, and that is reported as an
    // error.
    EXPECT_FALSE(CancelIoEx(file_, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);

    ReadFile(file_, buffer_, 4, &bytes_, &overlapped_);
    ASSERT_TRUE(CancelIoEx(file_, &overlapped_));
    // Five polls were set, yet the first one already gives the final answer: cancelling ends the
    // wait.
    EXPECT_FALSE(GetOverlappedResult(file_, &overlapped_, &bytes_, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);

    // Queued work of the asynchronous mode is cancelled when the handle closes.
    compat::setFileIoMode(compat::FileIoMode::Asynchronous);
    // These records and buffers live on the stack, so the handle has to be closed before the block
    // ends and no read may use them afterwards.
    OVERLAPPED records[8] = {};
    char buffers[8][4];
    for (int i = 0; i < 8; ++i)
        ReadFile(file_, buffers[i], 4, nullptr, &records[i]);
    EXPECT_TRUE(CloseHandle(file_));
    // Cleared so that the fixture's destructor does not close the handle a second time.
    file_ = nullptr;
}

TEST_F(CompatFiles, WritesReplaceFilesAndMovesRenameThem)
{
    HANDLE out = CreateFileA("out.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    OVERLAPPED at{};
    ASSERT_TRUE(WriteFile(out, "hello", 5, &bytes_, &at));
    // An overlapped write goes where its record says and not after the last one, so the second is
    // placed at 5, the length of "hello".
    at.Offset = 5;
    ASSERT_TRUE(WriteFile(out, " world", 6, &bytes_, &at));
    EXPECT_TRUE(FlushFileBuffers(out));
    CloseHandle(out);
    EXPECT_EQ(folder_.read("out.txt"), "hello world");

    out = CreateFileA("OUT.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // CREATE_ALWAYS sets this code although the open succeeds, so here it is information and not a
    // failure. The old eleven bytes are gone, as the read below finds just "x".
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "the existing file is found in any case and replaced";
    WriteFile(out, "x", 1, &bytes_, nullptr);
    CloseHandle(out);
    EXPECT_EQ(folder_.read("out.txt"), "x");

    // Without the replace flag an existing target stops the move and both files stay, so the same
    // move can be repeated with the flag.
    EXPECT_FALSE(MoveFileExA("out.txt", "data.bin", 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA("out.txt", "data.bin", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(folder_.read("data.bin"), "x");
    EXPECT_FALSE(folder_.exists("out.txt"));
    EXPECT_TRUE(DeleteFileA("data.bin"));
    EXPECT_FALSE(DeleteFileA("data.bin"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(CompatFiles, OpenAndDirectoryErrorsAreReported)
{
    EXPECT_EQ(CreateFileA("missing.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CreateFileA("C:\\data.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryA("Saves", nullptr));
    // Names match in any case for directories too, so this one already exists.
    EXPECT_FALSE(CreateDirectoryA("saves", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created; a missing parent is a path error, not a file error.
    EXPECT_FALSE(CreateDirectoryA("none\\deeper", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(CreateFileA("saves", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "a directory is not a file";

    // A FIFO is not a file: with a peer its reads wait on whatever writes to
    // it, and without one the open itself would wait for ever.
    std::string pipe = folder_.pathOf("pipe.kgc");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // On Linux, opening a FIFO for both reading and writing does not wait for another process, and
    // it leaves both ends with a peer for the first pass.
    int peer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(peer, 0);
    for (bool peerOpen : {true, false}) {
        if (!peerOpen)
            close(peer);
        for (DWORD access : {GENERIC_READ, GENERIC_WRITE}) {
            // The write access goes with CREATE_ALWAYS so that the creating path is also shown to
            // refuse the FIFO.
            DWORD disposition = access == GENERIC_READ ? OPEN_EXISTING : CREATE_ALWAYS;
            // An open that takes the FIFO while its peer is there would wait
            // for ever once the peer is gone: the first handle ends the test.
            ASSERT_EQ(CreateFileA("pipe.kgc", access, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE)
                << "peer open: " << peerOpen;
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        }
    }

    HANDLE file = CreateFileA("DATA.BIN", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    // The value is kept after closing to show that a stale handle is turned down with an error by
    // both CloseHandle and ReadFile.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(file, buffer_, 1, &bytes_, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
