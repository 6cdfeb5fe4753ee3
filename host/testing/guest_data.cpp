#include "host/testing/guest_data.h"

namespace psxhost {

GuestData& GuestData::str_field(std::string_view s, uint32_t n) {
    if (n == 0) return *this;
    if (s.size() > n - 1) s = s.substr(0, n - 1);
    h_->fill(pos_, n, 0);
    h_->write_bytes(pos_, s.data(), s.size());
    pos_ += n;
    return *this;
}

}  // namespace psxhost
