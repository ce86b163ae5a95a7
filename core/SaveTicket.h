#pragma once
// The answer of one save: whether its file was written. A save may finish after the call that
// asked for it (a writer in the background); whoever acts on the save's outcome (a purchase
// acknowledged, a prize taken from the server) waits for it and reads the answer. A caller that
// does not care drops the ticket.
#include <condition_variable>
#include <memory>
#include <mutex>

class SaveTicket {
 public:
  // The writer's side: finished once, from any thread.
  class Completion {
   public:
    void Finish(bool written);

   private:
    friend class SaveTicket;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    bool written_ = false;
  };

  // A save already over, with its answer.
  static SaveTicket Finished(bool written);
  // A save still to be written; the writer finishes the completion it hands back.
  static SaveTicket Open(std::shared_ptr<Completion>& completion);

  // A ticket of no save: done, nothing written.
  SaveTicket() = default;

  // Blocks until the save is over; true when its file was written.
  bool Wait() const;
  bool Done() const;

 private:
  explicit SaveTicket(std::shared_ptr<Completion> state) : state_(std::move(state)) {}
  std::shared_ptr<Completion> state_;
};
