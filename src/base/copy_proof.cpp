/*
 * Starts the epoch at 2, above the stamp marks 0 and 1, so a payload without a proof does not read
 * as current.
 */
#include "base/copy_proof.h"

std::uint64_t copy_proof_epoch = COPY_PROOF_STAMP::FIRST_EPOCH;
