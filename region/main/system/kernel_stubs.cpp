// The region program's kernel call stubs into the 0xA0 and 0xB0 function tables: B 0x5B
// (guest 0x801182F4), A 0x72 (0x801210FC), and the exits B 0x17 return from exception
// (0x80121114), B 0x18 default exit (0x80121124), B 0x19 custom exit (0x80121134). One
// block each, shared/kernel_call_stub.h.
#include "psx_routine.h"
#include "guest/region/time.h"
#include "shared/kernel_call_stub.h"

namespace {
using namespace region;
template <uint32_t Code, uint32_t Table, uint32_t Function>
struct Stub {
    static constexpr uint32_t code = Code, table = Table, function = Function;
};
using B5b = Stub<0x801182F4, kernel_table_b, kfn_b5b>;
using A72 = Stub<0x801210FC, kernel_table_a, kfn_a72>;
using ReturnFromException = Stub<0x80121114, kernel_table_b, kfn_return_from_exception>;
using SetDefaultExit = Stub<0x80121124, kernel_table_b, kfn_set_default_exit>;
using SetCustomExit = Stub<0x80121134, kernel_table_b, kfn_set_custom_exit>;
}  // namespace

PSX_ROUTINE_USING(801182F4, shared::kernel_call_stub<B5b>)
PSX_ROUTINE_USING(801210FC, shared::kernel_call_stub<A72>)
PSX_ROUTINE_USING(80121114, shared::kernel_call_stub<ReturnFromException>)
PSX_ROUTINE_USING(80121124, shared::kernel_call_stub<SetDefaultExit>)
PSX_ROUTINE_USING(80121134, shared::kernel_call_stub<SetCustomExit>)
