#pragma once

namespace quorvel {

// Base of every serial channel; it carries no behaviour of its own.
class CComErrRcd {};

}  // namespace quorvel
