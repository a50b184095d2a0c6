# Front door: `make run` builds and starts the program, `make test` builds and runs every test.
# `make asan` runs every test in a build with the address and undefined-behaviour sanitizers,
# `make fuzz` runs each fuzz target for FUZZ_SECONDS, `make bench` runs the benchmarks,
# `make package` builds the Debian package in $(BUILD). `make web` puts the web page together in
# $(BUILD)/web, `make web-serve` serves it on http://127.0.0.1:8000/ (another port: PORT=8080).
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
# The program with Boost's own integers for the exact numbers, as the web page has them.
BENCH_BOOST_BUILD ?= build-bench-boost
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PORT ?= 8000

PAGE = $(BUILD)/web
# Debian's Emscripten finds its Node.js modules there, whichever Node.js runs it.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: all deps test-deps web-deps configure build run package test asan fuzz bench clean web \
        web-serve

all: build

# What building and running need; test-deps adds what the tests and the other builds need.
deps:
	@scripts/install-deps build

test-deps:
	@scripts/install-deps test

web-deps:
	@scripts/install-deps web

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/polysection

package: build
	cmake --build $(BUILD) --target package

# The page's one run-time library and the browser tests' driver, as the lock file pins them.
web/node_modules/.package-lock.json: web/package-lock.json web/package.json
	cd web && npm ci --no-audit --no-fund

web: web-deps web/node_modules/.package-lock.json
	$(EMSDK_ENV) emcmake cmake -S . -B $(BUILD)/web-module -DCMAKE_BUILD_TYPE=MinSizeRel \
	    -DPOLYSECTION_PAGE_DIR=$(abspath $(PAGE))
	$(EMSDK_ENV) cmake --build $(BUILD)/web-module -j $(JOBS)

web-serve: web
	cd $(PAGE) && python3 -m http.server $(PORT) --bind 127.0.0.1

# Configured again, so that a build folder made before the test libraries were installed
# gets its tests.
test: test-deps web
	cmake -S . -B $(BUILD) -DPOLYSECTION_WEB_PAGE=$(abspath $(PAGE)) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# SDL's message-bus reply under the private X server is the one leak that is not ours.
asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DPOLYSECTION_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/drivers/lsan.supp:print_suppressions=0 \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

fuzz: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DPOLYSECTION_FUZZ=ON \
	    -DPOLYSECTION_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_reader fuzz_pipeline fuzz_statement \
	    fuzz_views fuzz_answers
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) reader pipeline statement views answers

bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPOLYSECTION_BENCH=ON \
	    -DPOLYSECTION_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_reader bench_picture bench_export \
	    bench_empty bench_png_settings bench_exact bench_empty_c bench_json_start polysection \
	    driver_x11 driver_window driver_terminal
	$(BENCH_BUILD)/bin/bench_reader
	$(BENCH_BUILD)/bin/bench_picture
	$(BENCH_BUILD)/bin/bench_export $(BENCH_BUILD)/bin/polysection examples
	$(BENCH_BUILD)/bin/bench_png_settings examples
	cmake -S . -B $(BENCH_BOOST_BUILD) -DCMAKE_BUILD_TYPE=Release -DPOLYSECTION_GMP=OFF \
	    -DPOLYSECTION_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BOOST_BUILD) -j $(JOBS) --target polysection
	$(BENCH_BUILD)/bin/bench_exact $(BENCH_BUILD)/bin/polysection 1000 \
	    $(BENCH_BOOST_BUILD)/bin/polysection
	$(BENCH_BUILD)/bin/bench_json_start $(BENCH_BUILD)/bin/polysection examples/cube.txt
	python3 bench/startup_idle.py $(BENCH_BUILD)/bin/polysection
	python3 bench/terminal_modes.py $(BENCH_BUILD)/bin/polysection examples/prism.txt
	$(MAKE) web
	node bench/web_page.mjs $(PAGE)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(BENCH_BOOST_BUILD)
