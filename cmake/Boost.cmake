# Boost's header-only libraries (Multiprecision) as the target boost_headers. Emscripten's
# sysroot does not search /usr/include, and adding all of it would mix the host's C library
# into the page's build: there the build folder gets a folder holding only a link to Boost.
add_library(boost_headers INTERFACE)
find_path(POLYSECTION_BOOST_INCLUDE boost/multiprecision/cpp_int.hpp
          PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(EMSCRIPTEN)
    set(boost_only ${CMAKE_BINARY_DIR}/boost-include)
    file(MAKE_DIRECTORY ${boost_only})
    file(CREATE_LINK ${POLYSECTION_BOOST_INCLUDE}/boost ${boost_only}/boost SYMBOLIC)
    target_include_directories(boost_headers SYSTEM INTERFACE ${boost_only})
else()
    target_include_directories(boost_headers SYSTEM INTERFACE ${POLYSECTION_BOOST_INCLUDE})
endif()
