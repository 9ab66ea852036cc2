/*
 * Carries out overlapped reads and writes on a single background thread, fed through a deque under
 * one mutex. queueIo appends a job and wakes the thread, which takes jobs from the front, does the
 * I/O with the lock released and reports the outcome to the file's complete. abortQueuedIo pulls
 * out jobs not yet taken and completes them on the calling thread, so a job is completed by one
 * side or the other, not by both.
 */
#include "platform/compat/file_io_worker.h"

#include <deque>
#include <thread>
#include <utility>

namespace compat::kernel {
namespace {

class IoWorker {
public:
    ~IoWorker()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
    }

    void queue(IoJob job)
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The thread is started by the first job, so a process that queues none never has it.
        if (!thread_.joinable())
            thread_ = std::thread([this] { work(); });
        changed_.notify_all();
    }

    int abort(const FileObject* file, const OVERLAPPED* key)
    {
        // Matches leave the queue under the lock but are completed after its release, so complete
        // never runs with the queue locked. A job the worker has already taken is not found or
        // counted here.
        std::deque<IoJob> taken;
        {
            std::lock_guard lock(mutex_);
            for (auto it = jobs_.begin(); it != jobs_.end();) {
                if (it->file.get() == file && (!key || it->key == key)) {
                    taken.push_back(std::move(*it));
                    it = jobs_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (IoJob& job : taken)
            job.file->complete(job.key, ERROR_OPERATION_ABORTED, 0);
        return static_cast<int>(taken.size());
    }

private:
    void work()
    {
        for (;;) {
            IoJob job;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // An empty queue at this point means stopping: jobs still queued at shutdown are
                // carried out first, while the destructor waits in join.
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            IoOutcome outcome = job.readBuffer
                                    ? overlappedReadAt(job.file->descriptor, job.readBuffer, job.count, job.offset)
                                    : writeAt(job.file->descriptor, job.writeBuffer, job.count, job.offset);
            job.file->complete(job.key, outcome.error, outcome.bytes);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<IoJob> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

IoWorker& worker()
{
    static IoWorker instance;
    return instance;
}

} // namespace

void queueIo(IoJob job)
{
    worker().queue(std::move(job));
}

int abortQueuedIo(const FileObject* file, const OVERLAPPED* key)
{
    return worker().abort(file, key);
}

} // namespace compat::kernel
