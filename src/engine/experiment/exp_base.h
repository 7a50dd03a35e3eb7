#pragma once

#include <string>

namespace quorvel {

// The polymorphic base of both experiment objects: what the experiment list holds.
class CExpBase {
public:
    virtual ~CExpBase() = default;
    virtual std::string Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace quorvel
