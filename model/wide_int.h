// The one wide integer of exact decisions made on Real values and decimals: a fixed width, so
// nothing is allocated, and its capacity checked, so an overflow throws instead of wrapping.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>

// Signed, 1024 bits of magnitude: a product of three differences of Reals scaled to one
// exponent (the widest use) needs well under half of it.
using WideInt = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    1024, 1024, boost::multiprecision::signed_magnitude, boost::multiprecision::checked, void>>;
