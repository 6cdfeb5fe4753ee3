// A task whose handler sets a halfword of its own record (its step, a work word) from a
// script, one value per frame, so that the handler under test sees it change between frames.
// Place the task with kHandler as its handler; once the script is used up the value stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/core/host.h"

namespace area02test {

class ScriptedTask {
public:
    ScriptedTask(psxhost::Host& h, uint32_t at, uint32_t field, std::vector<int16_t> values)
        : values_(std::move(values)) {
        h.stand_in(
            kHandler,
            [this, at, field](psxhost::Host& host) {
                if (next_ < values_.size()) host.write16(at + field, static_cast<uint16_t>(values_[next_++]));
            },
            "scripted task");
    }
    static constexpr uint32_t kHandler = 0x80170100;

private:
    std::vector<int16_t> values_;
    size_t next_ = 0;
};

}  // namespace area02test
