#pragma once

namespace kesto {

// A system thread that runs `run` of the object once started. It is created
// suspended with the object. A derived class joins in its own destructor: its
// part is gone before this base destructor runs.
class Thread {
public:
    Thread();
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Resumes the thread, once; true when it was resumed from its suspension.
    bool start();
    // False when never started or ended; the first call that sees the end
    // closes the handle.
    bool isRunning();
    // Waits without limit for a started thread to end and closes its handle.
    void join();

protected:
    virtual void run() = 0;

private:
    // The entry point the system calls on the new thread.
    struct Entry;

    // The system's handle of the thread; null once closed.
    void* handle_ = nullptr;
    bool started_ = false;
};

} // namespace kesto
