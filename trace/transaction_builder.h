// Transaction builder: compresses the bus-cycle rows of an inverse-assembler
// run into the transaction lister, one row per transaction or burst data
// phase, with waits counted, terminations, protocol errors and gap markers.
#pragma once

#include <memory>

#include "trace/invasm.h"
#include "trace/lister_rows.h"

namespace ia {
// Transaction lister fields.
enum TransactionField : int {
  tLineNo,
  tActive,
  tCommands,
  tProtocolErr,
  tAddrTxt,
  tAddress,
  tDataError,
  tDataTxt,
  tData,
  tExpData,
  tExpHiData,
  tWaitTxt,
  tWaits,
  tTermination,
  tTransName,
  tMarker,
  kTransactionFields
};
}  // namespace ia

// Transaction column names, in field order, null-terminated.
extern const char* const kTransactionColumns[ia::kTransactionFields + 1];

inline constexpr const char* kNoDataToCompress =
    "There is no data to compress, run inverse assembler first.";

// The transaction rows of a run; null when the result holds no run.
std::unique_ptr<Lister_Table> build_transactions(const InvasmResult& result);
