// Images shared by name, their masks and textures, image jobs with the
// decompression worker, and the DDS reader on damaged files.

#include "core/blob.h"
#include "core/file_loader.h"
#include "platform/render/dds.h"
#include "platform/render/image.h"
#include "platform/render/image_job.h"
#include "platform/render/texture.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"

#include <random>

namespace kesto::test {
namespace {

// Runs each test with the temporary folder entered and a renderer started, since loading an image
// ends in a texture that the device has to make.
class ImageTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder_.enter();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // device.
        ASSERT_TRUE(start());
    }

    // A 16 x 8 DXT1 picture.
    static std::string picture() { return makeDdsFile(16, 8, kDdsDxt1, std::string(8 * 4 * 2, '\x55')); }

    // pollLoad answers true while work remains, so success here means that it answered false
    // within the limit. The bound turns a load that never ends into a failed test instead of a
    // hang.
    static bool pollUntilLoaded(Image& image, int limit = 50)
    {
        for (int i = 0; i < limit; ++i)
            if (!image.pollLoad())
                return true;
        return false;
    }

    TempFolder folder_;
};

TEST_F(ImageTest, TwoRequestsOfOneNameShareOneImageUntilTheLastOwnerLetsGo)
{
    folder_.write("kesto_win/pics/tree.dds", picture());
    SharedPtr<Image> first = loadImage("kesto_win\\pics\\tree");
    SharedPtr<Image> second = loadImage("kesto_win\\pics\\tree");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    ASSERT_TRUE(pollUntilLoaded(*first));
    EXPECT_NE(first->textureHandle(), 0u);
    EXPECT_EQ(first->width, 16u);
    EXPECT_EQ(first->height, 8u);
    EXPECT_EQ(first->mask, nullptr) << "no mask file: loaded without one";

    first.reset();
    second.reset();
    SharedPtr<Image> again = loadImage("kesto_win\\pics\\tree");
    ASSERT_TRUE(again) << "a new request loads it again";
    // The first image had finished loading, so a pending texture proves that this is a new object
    // and not the old one kept by the name map.
    EXPECT_TRUE(again->texturePending);
}

TEST_F(ImageTest, AMissingFileGivesNoImageAndAMaskIsReadBeside)
{
    // A missing picture gives a null pointer at once, whereas a missing mask only leaves mask null
    // on an image that loads.
    EXPECT_FALSE(loadImage("kesto_win\\pics\\none"));
    folder_.write("kesto_win/pics/rock.dds", picture());
    folder_.write("kesto_win/pics/rock.kes", std::string("\x0F\xF0", 2));
    SharedPtr<Image> rock = loadImage("kesto_win\\pics\\rock");
    ASSERT_TRUE(pollUntilLoaded(*rock));
    ASSERT_NE(rock->mask, nullptr);
    EXPECT_EQ(rock->mask[0], 0x0F);
    EXPECT_EQ(rock->mask[1], 0xF0);
}

TEST_F(ImageTest, ARefusedTextureIsAskedForAgainAndItsBytesFreedOnceAccepted)
{
    folder_.write("kesto_win/pics/sky.dds", picture());
    SharedPtr<Image> sky = loadImage("kesto_win\\pics\\sky");
    // Refused when the texture is made and at the retry of the same poll.
    compat::failNext(compat::Fault::CreateTexture, 2);
    EXPECT_TRUE(sky->pollLoad()) << "the device refused: still loading";
    ASSERT_TRUE(sky->texture);
    // The file's bytes must survive a refusal, because the next poll builds the texture from them.
    // Both armed faults are used up by the first poll, so the second one succeeds and the buffer
    // can go.
    EXPECT_NE(sky->texture->keptBuffer, nullptr);
    EXPECT_FALSE(sky->pollLoad());
    EXPECT_NE(sky->textureHandle(), 0u);
    EXPECT_EQ(sky->texture->keptBuffer, nullptr);
}

TEST_F(ImageTest, ATextureTheDeviceCanNeverMakeDoesNotKeepTheImageLoading)
{
    // The data is complete: 65536 x 4 is 16384 blocks of 4 x 4 pixels at 16 bytes each. Only the
    // width stands in the way, so the file passes the reader and the device is what refuses it.
    folder_.write("kesto_win/pics/huge.dds", makeDdsFile(65536, 4, kDdsDxt3, std::string(16384 * 16, '\0')));
    SharedPtr<Image> huge = loadImage("kesto_win\\pics\\huge");
    EXPECT_TRUE(pollUntilLoaded(*huge, 3));
    EXPECT_NE(huge->textureHandle(), 0u) << "an empty stand-in";
}

TEST_F(ImageTest, ReleasingAllImagesEmptiesEveryOwner)
{
    folder_.write("kesto_win/pics/a.dds", picture());
    SharedPtr<Image> image = loadImage("kesto_win\\pics\\a");
    SharedPtr<Image> copy = image;
    // This reaches through the handles: both pointers turn null although neither was reset here.
    // Code that keeps an image across this call has to test its pointer again.
    releaseAllImages();
    EXPECT_FALSE(image);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(loadImage("kesto_win\\pics\\a").get() == nullptr) << "the map is empty: a new load starts";
}

TEST_F(ImageTest, ACompressedPageInflatesOnAWorkerAndAppearsOnlyAfterItEnded)
{
    std::string blob;
    std::string dds = picture();
    ASSERT_TRUE(compressBlob(dds.data(), dds.size(), blob));
    folder_.write("kesto_win/bg/frame1.kct", blob);
    // A job goes through fixed stages: fetch steps until the file is in, then the worker, then
    // polls until it has ended, then waiting while the job is busy with its image.
    ImageJob* job = requestImageJob("kesto_win\\bg\\frame1.kct");
    int steps = 0;
    // The count keeps a read that never finishes from hanging the test; the check after the loop
    // then reports it.
    while (job->fetchStep() && steps < 50)
        ++steps;
    EXPECT_FALSE(job->isWaitingForFile());
    job->startDecodeWorker();
    while (!job->poll()) {
        EXPECT_FALSE(job->image) << "no image while the worker runs";
        // If the worker vanished while poll still answered false, this loop would never end, so
        // the assertion leaves the test.
        ASSERT_TRUE(job->worker);
    }
    EXPECT_FALSE(job->worker);
    // The worker's end is not the end of the job: the image may still be loading, and its size and
    // texture are only checked once the job is idle.
    while (job->isBusy())
        job->wait();
    ASSERT_TRUE(job->image);
    EXPECT_EQ(job->image->width, 16u);
    EXPECT_NE(job->image->textureHandle(), 0u);
    // Deletes the job and also clears the caller's pointer, so no dangling pointer is left behind.
    deleteImageJob(job);
    EXPECT_EQ(job, nullptr);
}

TEST_F(ImageTest, AJobDecodedOnTheCallingThread)
{
    std::string blob;
    std::string dds = picture();
    ASSERT_TRUE(compressBlob(dds.data(), dds.size(), blob));
    folder_.write("kesto_win/bg/frame2.kct", blob);
    ImageJob job("kesto_win\\bg\\frame2.kct");
    while (job.fetchStep()) {
    }
    // Decodes before returning, so no worker is started and the first poll already reports the
    // end.
    job.decodeNow();
    EXPECT_TRUE(job.poll());
    EXPECT_EQ(job.image->height, 8u);
}

TEST(DdsReader, ReadsTheTopLevelOfEachFormat)
{
    struct Case {
        int format;
        std::uint32_t bytes;
    };
    // 256 x 128 is 32768 pixels: format 0 stores half a byte for each, giving 16384, and the other
    // four a whole byte.
    for (Case c : {Case{0, 16384}, Case{1, 32768}, Case{2, 32768}, Case{3, 32768}, Case{4, 32768}}) {
        std::string file = makeDdsFile(256, 128, c.format, std::string(c.bytes, '\0'));
        int format = -1;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t bytes = 0;
        const std::uint8_t* data = parseDdsHeader(reinterpret_cast<const std::uint8_t*>(file.data()),
                                                  static_cast<std::uint32_t>(file.size()), format, width, height,
                                                  bytes);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(width, 256u);
        EXPECT_EQ(height, 128u);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(data, reinterpret_cast<const std::uint8_t*>(file.data()) + 128);
    }
}

// Every truncation, random damage and extreme header fields of valid files,
// and sizes claimed far beyond the bytes: the reader never reads outside the
// file, and a level that does not fit is an unknown format.
TEST(DdsReader, DamagedFilesAreUnknownFormatsWithoutReadingOutside)
{
    // Both pictures carry exactly the bytes their size needs: 8 x 8 is four blocks of 8 bytes, 16
    // x 4 four blocks of 16. With nothing to spare, cutting even the last byte leaves the level
    // incomplete.
    std::vector<std::string> corpus = {makeDdsFile(8, 8, kDdsDxt1, std::string(32, 'a')),
                                       makeDdsFile(16, 4, kDdsDxt5, std::string(64, 'b'))};
    // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(8);
    auto check = [](const std::string& bytes) {
        // An exact-size copy, so that the address sanitizer sees any read past it.
        std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
        int format = -1;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t count = 0;
        const std::uint8_t* data =
            parseDdsHeader(file.data(), static_cast<std::uint32_t>(file.size()), format, width, height, count);
        // Damage may land in the pixels and leave a valid file, so either outcome is accepted.
        // What must hold is that the pointer and the format agree, and that the level ends at or
        // before the end of the file.
        if (data) {
            EXPECT_LE(data + count, file.data() + file.size());
            EXPECT_NE(format, kDdsUnknown);
        } else {
            EXPECT_EQ(format, kDdsUnknown);
        }
    };
    for (const std::string& valid : corpus) {
        // The bound includes the full length, so the undamaged file is checked too.
        for (std::size_t length = 0; length <= valid.size(); ++length)
            check(valid.substr(0, length));
        for (int round = 0; round < 500; ++round) {
            std::string damaged = valid;
            for (int i = 0; i < 3; ++i)
                damaged[random() % damaged.size()] = static_cast<char>(random());
            check(damaged);
        }
        forEachExtremeField(valid, check);
    }
    for (PictureSize size : farClaimedPictureSizes())
        check(pictureClaiming(size));
}

} // namespace
} // namespace kesto::test
