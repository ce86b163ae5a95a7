/*
 * Copies of a ticket and the save's writer share one completion: Finish stores the answer under
 * the mutex, then wakes the waiters, which read it under the same mutex.
 */
#include "core/SaveTicket.h"

#include "engine/platform/Files.h"

void SaveTicket::Completion::Finish(bool written) {
  {
    std::lock_guard lock(mutex_);
    // The first answer stands; a later Finish changes nothing.
    if (done_) return;
    done_ = true;
    written_ = written;
  }
  finished_.notify_all();
}

SaveTicket SaveTicket::Finished(bool written) {
  auto state = std::make_shared<Completion>();
  state->Finish(written);
  return SaveTicket(std::move(state));
}

SaveTicket SaveTicket::Open(std::shared_ptr<Completion>& completion) {
  completion = std::make_shared<Completion>();
  return SaveTicket(completion);
}

bool SaveTicket::Wait() const {
  if (!state_) return false;
  // A save of this frame is still held for the frame's end: it is written now.
  if (!Done()) engine::FileWriter::Wait();
  std::unique_lock lock(state_->mutex_);
  // The condition is tested before sleeping, so a Finish that came earlier is not missed.
  state_->finished_.wait(lock, [&] { return state_->done_; });
  return state_->written_;
}

bool SaveTicket::Done() const {
  if (!state_) return true;
  std::lock_guard lock(state_->mutex_);
  return state_->done_;
}
