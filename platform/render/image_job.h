#pragma once

#include "core/shared_ptr.h"
#include "platform/render/image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kesto {

class DecompressJob;

// One compressed picture file (a blob whose inflated bytes are a DDS file)
// being fetched and decoded, for background frames: fetched over the ticks,
// then inflated at once or on a worker thread, then made an image. A job
// whose worker runs must not be destroyed: callers wait while it is busy.
class ImageJob {
public:
    // Requests the file (when the name is not empty).
    explicit ImageJob(std::string fileName);
    ~ImageJob();

    ImageJob(const ImageJob&) = delete;
    ImageJob& operator=(const ImageJob&) = delete;

    // True while the file has not arrived.
    bool isWaitingForFile() const { return byteCount == 0 && !fileFailed_; }
    // Polls the file; true while it has not arrived.
    bool fetchStep();
    // Inflates on a worker thread, started once.
    void startDecodeWorker();
    // Inflates on the calling thread and makes the image.
    void decodeNow();
    // True once the image is ready (made from a finished worker's output).
    bool poll();
    // A worker runs, or the image is still loading.
    bool isBusy();
    // Waits for the worker, then polls once.
    void wait();
    // Cancels the file request while the file has not arrived.
    void cancel();
    void releaseImage() { image.reset(); }

    std::string fileName;
    SharedPtr<Image> image;
    std::uint32_t byteCount = 0;
    void* fetchedBuffer = nullptr;
    const std::uint8_t* fetchedData = nullptr;
    std::unique_ptr<DecompressJob> worker;

private:
    bool fileFailed_ = false;
};

// A new job for the file.
ImageJob* requestImageJob(const char* fileName);
// Destroys the job held in the slot and empties it.
void deleteImageJob(ImageJob*& job);

} // namespace kesto
