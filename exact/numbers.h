// The two types of the exact numbers, behind one interface (Boost.Multiprecision's): the build
// chooses GMP's arithmetic for the program, which bench_exact measures faster, and Boost's own
// for the web page, which has no GMP. Code uses only what both provide.
#pragma once

#if POLYSECTION_GMP
#include <boost/multiprecision/gmp.hpp>
using Integer = boost::multiprecision::mpz_int;
using Rational = boost::multiprecision::mpq_rational;
#else
#include <boost/multiprecision/cpp_int.hpp>
using Integer = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;
#endif
