/*
 * Takes one compressed picture from file request to drawable image. fetchStep() collects the
 * bytes, startDecodeWorker() or decodeNow() inflates them, and poll() turns a finished worker's
 * output into an image and then advances its loading. A nonzero byteCount means the file has
 * arrived, and the two failure flags stop further attempts.
 */
#include "platform/render/image_job.h"

#include "core/array_allocation.h"
#include "core/blob.h"
#include "core/decompress_job.h"
#include "core/file_loader.h"

#include <utility>

namespace kesto {

ImageJob::ImageJob(std::string name) : fileName(std::move(name))
{
    if (!fileName.empty())
        FileLoader::request(defaultLoadOptions(), fileName.c_str());
}

ImageJob::~ImageJob()
{
    // The worker reads the fetched bytes until it ends.
    worker.reset();
    // Once bytes have arrived the job owns the buffer; before that there is only a request to
    // withdraw.
    if (byteCount != 0)
        freeArray(fetchedBuffer);
    else if (!fileName.empty())
        FileLoader::cancel(fileName.c_str());
    image.reset();
}

bool ImageJob::fetchStep()
{
    if (!isWaitingForFile())
        return false;
    void* data = nullptr;
    int answer = FileLoader::fetch(fileName.c_str(), &fetchedBuffer, &data, &byteCount);
    fetchedData = static_cast<const std::uint8_t*>(data);
    // A byteCount of 0 also stands for not arrived, so without the flag isWaitingForFile() would
    // stay true after an empty file.
    if (answer == kLoadDone && byteCount == 0) {
        // An empty file: nothing will come of it.
        freeArray(fetchedBuffer);
        fetchedBuffer = nullptr;
        fileFailed_ = true;
    }
    // A read that failed ends the wait instead of polling for ever.
    if (answer == kLoadFailed)
        fileFailed_ = true;
    return answer == kLoadPending;
}

void ImageJob::startDecodeWorker()
{
    // Refuses a second worker, a repeat after success or failure, and a start before the bytes are
    // there.
    if (worker || image || decodeFailed_ || byteCount == 0)
        return;
    worker = std::make_unique<DecompressJob>(fetchedData, byteCount);
    worker->start();
}

void ImageJob::decodeNow()
{
    // Joining the existing worker avoids inflating the same bytes twice.
    if (worker) {
        wait();
        return;
    }
    if (image || decodeFailed_ || byteCount == 0)
        return;
    std::uint32_t size = 0;
    void* raw = nullptr;
    auto* data = static_cast<const std::uint8_t*>(inflateBlob(fetchedData, byteCount, size, raw));
    if (data)
        image = makeImageFromDdsBytes(data, raw, size);
    decodeFailed_ = !image;
}

bool ImageJob::poll()
{
    if (image)
        return !image->pollLoad();
    // The output is taken before the worker is destroyed. A failed decode also returns true, so
    // callers must check image before using it.
    if (worker && !worker->isRunning()) {
        void* raw = nullptr;
        std::uint32_t size = 0;
        auto* data = static_cast<const std::uint8_t*>(worker->takeOutput(raw, size));
        if (data)
            image = makeImageFromDdsBytes(data, raw, size);
        worker.reset();
        decodeFailed_ = !image;
        return !image || !image->pollLoad();
    }
    return fileFailed_ || decodeFailed_;
}

bool ImageJob::isBusy()
{
    // A finished worker still counts as busy until poll() collects its output.
    return worker || (image && image->pollLoad());
}

void ImageJob::wait()
{
    if (worker)
        worker->join();
    // Collects the joined worker's output; the texture may still be pending afterwards.
    poll();
}

void ImageJob::cancel()
{
    if (isWaitingForFile() && !fileName.empty())
        FileLoader::cancel(fileName.c_str());
}

void ImageJob::releaseImage()
{
    if (worker && worker->isRunning())
        return;
    // With worker and image both empty, a later decode can start again from the kept bytes, unless
    // decoding had failed.
    worker.reset();
    image.reset();
}

ImageJob* requestImageJob(const char* fileName)
{
    return new ImageJob(fileName ? fileName : "");
}

void deleteImageJob(ImageJob*& job)
{
    // Can block, since the destructor waits for a running worker.
    delete job;
    job = nullptr;
}

} // namespace kesto
