#pragma once

#include <grpcpp/grpcpp.h>

#include "remote/remote_error.h"

namespace quorvel::remote {

// A remote error as its gRPC status: ABORTED with the encoded error in the message, as
// clients decode it; OK when it did not fail.
grpc::Status StatusOf(const CRemoteError& error);

}  // namespace quorvel::remote
