#pragma once
// Work that would hold up the event thread (a long search, say) runs on a worker thread; what it
// finds comes back to the event thread through the main queue. One worker takes the jobs in the
// order given. The browser build has no threads: there a job runs on the event thread at the
// next frame, so whoever asked has drawn that it is waiting first.
//
//   rt.background().run([grid] {                        // on the worker: only what it captured
//       auto found = search(grid);
//       return [found, weak] { if (auto s = weak.lock()) s->show(found); };  // on the event thread
//   });

#include <functional>
#include <memory>

#include "platform/runtime/main_queue.h"

namespace sluice::platform {

class BackgroundWork {
public:
    // A job: runs off the event thread, using nothing but what it holds, and gives back the task
    // to run on the event thread with its result (or an empty task). An exception that escapes
    // it is dropped with its result.
    using Job = std::function<MainQueue::Task()>;

    explicit BackgroundWork(MainQueue& queue);
    // Drops the jobs not yet started and waits for the one running; its result is not delivered.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void run(Job job);
    // Event thread only: waits until every job given so far (and every job their results gave)
    // has finished, and runs the results at once instead of at the next frame. Scripts and tests
    // use it to meet a result at a known point of the clock, whatever the machine's speed.
    void settle();
    // Jobs given and not finished.
    bool busy() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sluice::platform
