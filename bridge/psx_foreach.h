// Preprocessor iteration over up to 256 arguments (used for entry lists).
#pragma once

#define PSX_PARENS ()
#define PSX_EXPAND(...) PSX_EXPAND4(PSX_EXPAND4(PSX_EXPAND4(PSX_EXPAND4(__VA_ARGS__))))
#define PSX_EXPAND4(...) PSX_EXPAND3(PSX_EXPAND3(PSX_EXPAND3(PSX_EXPAND3(__VA_ARGS__))))
#define PSX_EXPAND3(...) PSX_EXPAND2(PSX_EXPAND2(PSX_EXPAND2(PSX_EXPAND2(__VA_ARGS__))))
#define PSX_EXPAND2(...) PSX_EXPAND1(PSX_EXPAND1(PSX_EXPAND1(PSX_EXPAND1(__VA_ARGS__))))
#define PSX_EXPAND1(...) __VA_ARGS__

// PSX_FOR_EACH(m, a, b, c) -> m(a) m(b) m(c)
#define PSX_FOR_EACH(macro, ...) __VA_OPT__(PSX_EXPAND(PSX_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define PSX_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(PSX_FOR_EACH_AGAIN PSX_PARENS(macro, __VA_ARGS__))
#define PSX_FOR_EACH_AGAIN() PSX_FOR_EACH_HELPER

// PSX_FOR_EACH_WITH(m, x, a, b) -> m(x, a) m(x, b)
#define PSX_FOR_EACH_WITH(macro, x, ...) __VA_OPT__(PSX_EXPAND(PSX_FOR_EACH_WITH_HELPER(macro, x, __VA_ARGS__)))
#define PSX_FOR_EACH_WITH_HELPER(macro, x, a1, ...) \
    macro(x, a1) __VA_OPT__(PSX_FOR_EACH_WITH_AGAIN PSX_PARENS(macro, x, __VA_ARGS__))
#define PSX_FOR_EACH_WITH_AGAIN() PSX_FOR_EACH_WITH_HELPER
