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
// then inflated at once or on a worker thread, then made an image. The
// worker reads the fetched bytes while it runs: the job waits for it before
// it frees them or drops what it decoded.
class ImageJob {
public:
    // Requests the file (when the name is not empty).
    explicit ImageJob(std::string fileName);
    // Waits for a running worker before anything it reads is freed.
    ~ImageJob();

    ImageJob(const ImageJob&) = delete;
    ImageJob& operator=(const ImageJob&) = delete;

    // True while the file has not arrived.
    bool isWaitingForFile() const { return byteCount == 0 && !fileFailed_; }
    // Polls the file; true while it has not arrived.
    bool fetchStep();
    // Inflates on a worker thread, started once.
    void startDecodeWorker();
    // Makes the image on the calling thread: waits for a running worker, or
    // inflates at once. Nothing once decoding has ended.
    void decodeNow();
    // True once decoding has ended: the image is ready (made from a finished
    // worker's output), or nothing can come of the file.
    bool poll();
    // A worker runs, or the image is still loading.
    bool isBusy();
    // Waits for the worker, then polls once.
    void wait();
    // Cancels the file request while the file has not arrived.
    void cancel();
    // Drops the image and any decoded output, keeping the file's bytes for a
    // later decode; nothing while a worker runs.
    void releaseImage();

    std::string fileName;
    SharedPtr<Image> image;
    std::uint32_t byteCount = 0;
    void* fetchedBuffer = nullptr;
    const std::uint8_t* fetchedData = nullptr;
    std::unique_ptr<DecompressJob> worker;

private:
    // The file could not be read, or was empty.
    bool fileFailed_ = false;
    // The bytes did not decode into an image.
    bool decodeFailed_ = false;
};

// A new job for the file.
ImageJob* requestImageJob(const char* fileName);
// Destroys the job held in the slot and empties it.
void deleteImageJob(ImageJob*& job);

} // namespace kesto
