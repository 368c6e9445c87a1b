// One sequence of the split-transaction tracking: a request with its
// disconnected continuations and the split completions that answer it, all
// with the requester's identity and tag.
#pragma once

#include <memory>

#include "trace/measure.h"

enum StoreResult : int {
  STORE_CONTINUED = 0,          // joined this started sequence, which goes on
  STORE_COMPLETED = 1,          // joined this sequence and ended it
  STORE_STARTED = 2,            // started this empty sequence
  STORE_STARTED_COMPLETED = 3,  // started this empty sequence and ended it
  STORE_NOT_MINE = 4,           // belongs elsewhere: offer it to the next one
  STORE_ORPHAN = 5,             // a split completion without a request
  STORE_OVERFLOW = 6,           // this identity, but beyond its byte count
};

class SequenceClass {
 public:
  SequenceClass() : measure(std::make_unique<MeasureClass>()) {}
  // Releases the sequences linked after this one without recursing: the
  // pending list can grow long.
  ~SequenceClass();
  SequenceClass(const SequenceClass&) = delete;
  SequenceClass& operator=(const SequenceClass&) = delete;

  // Offers one finished transaction to this sequence.
  StoreResult Store(MeasureClass* transaction);

  MeasureClass* current = nullptr;  // the transaction being stored, borrowed
  int started = 0;
  int complete = 0;
  int invalid = 0;  // can no longer complete: overflow or orphan
  // Links of the processor's pending list, which owns its sequences through
  // `next`.
  std::unique_ptr<SequenceClass> next;
  SequenceClass* prev = nullptr;
  std::unique_ptr<MeasureClass> measure;  // sums of the stored transactions

 private:
  // Adds `current` into the sequence measure.
  void Count();
  int CheckSequenceCompleted() const;
  int CheckBCSatisfied() const;
};
