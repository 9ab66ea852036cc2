#pragma once

namespace kesto::bench {

// The program's window shown at the given client size on a desktop with room
// for it, with the renderer the factory starts for it on virtual time; the
// window and the renderer go with the object.
class BenchWindow {
public:
    // `libraries` as the compat layer's list names them, on Vista or later;
    // null leaves the libraries and the system version as they are.
    BenchWindow(const char* libraries, int clientWidth, int clientHeight);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // The window and its renderer exist.
    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

} // namespace kesto::bench
