// Guest records by field, and synthetic guest data laid out value by value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/core/host.h"

namespace psxhost {

// A guest record at a fixed address, read and written by field offset (the offsets of
// guest/records.h). Reads and writes go through the host's checked memory access.
class GuestRecord {
public:
    GuestRecord(Host& h, uint32_t base) : h_(&h), base_(base) {}

    uint32_t addr(uint32_t field) const { return base_ + field; }
    GuestRecord at(uint32_t field) const { return GuestRecord(*h_, base_ + field); }  // an embedded record

    uint32_t u32(uint32_t field) const { return h_->read32(base_ + field); }
    uint16_t u16(uint32_t field) const { return static_cast<uint16_t>(h_->read16(base_ + field)); }
    uint8_t u8(uint32_t field) const { return static_cast<uint8_t>(h_->read8(base_ + field)); }
    int32_t s32(uint32_t field) const { return static_cast<int32_t>(u32(field)); }
    int16_t s16(uint32_t field) const { return static_cast<int16_t>(u16(field)); }
    int8_t s8(uint32_t field) const { return static_cast<int8_t>(u8(field)); }

    const GuestRecord& set32(uint32_t field, uint32_t v) const { h_->write32(base_ + field, v); return *this; }
    const GuestRecord& set16(uint32_t field, uint32_t v) const { h_->write16(base_ + field, v); return *this; }
    const GuestRecord& set8(uint32_t field, uint32_t v) const { h_->write8(base_ + field, v); return *this; }

private:
    Host* h_;
    uint32_t base_;
};

// Writes typed values one after another from an address, each at the cursor, which then
// moves past it (no implicit alignment): a synthetic overlay data table for a test.
//
//     GuestData(h, 0x80140470).s16(-1).s16(40).str("TEXT").align(4).u32(0x8013A000);
class GuestData {
public:
    GuestData(Host& h, uint32_t addr) : h_(&h), pos_(addr) {}

    GuestData& u8(uint32_t v) { h_->write8(pos_, v); pos_ += 1; return *this; }
    GuestData& u16(uint32_t v) { h_->write16(pos_, v); pos_ += 2; return *this; }
    GuestData& u32(uint32_t v) { h_->write32(pos_, v); pos_ += 4; return *this; }
    GuestData& s8(int32_t v) { return u8(static_cast<uint32_t>(v)); }
    GuestData& s16(int32_t v) { return u16(static_cast<uint32_t>(v)); }
    GuestData& s32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    GuestData& u32s(std::initializer_list<uint32_t> vs) { for (uint32_t v : vs) u32(v); return *this; }
    GuestData& s16s(std::initializer_list<int32_t> vs) { for (int32_t v : vs) s16(v); return *this; }
    GuestData& bytes(std::initializer_list<uint8_t> vs) { for (uint8_t v : vs) u8(v); return *this; }
    // The text and its terminating zero.
    GuestData& str(std::string_view s) { h_->write_string(pos_, s); pos_ += static_cast<uint32_t>(s.size()) + 1; return *this; }
    // The text in a field of n bytes, zero-padded (cut to n - 1 characters).
    GuestData& str_field(std::string_view s, uint32_t n);
    GuestData& zeros(uint32_t n) { h_->fill(pos_, n, 0); pos_ += n; return *this; }
    GuestData& align(uint32_t n) { while (pos_ % n != 0) u8(0); return *this; }
    GuestData& at(uint32_t addr) { pos_ = addr; return *this; }

    uint32_t pos() const { return pos_; }

private:
    Host* h_;
    uint32_t pos_;
};

}  // namespace psxhost
