# Thin wrapper around CMake. `make run` builds the program alone and starts
# it, `make test` builds and runs every test, `make install` installs the
# program, its manual page and its completion (PREFIX, DESTDIR), `make package`
# makes a Debian package, `make bench` runs the benchmarks, `make
# test-sanitize` runs the tests under AddressSanitizer + UBSan, `make
# bench-whole` times whole processes against cp, cat and ncurses, `make
# random-keys` runs the program, and the Function editor alone, on a million
# random keys each.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
SAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_COVERAGE_BUILD ?= build-fuzz-coverage

PREFIX ?= /usr/local

.PHONY: all configure build program run test install package test-sanitize bench bench-whole \
	clean random-keys fuzz fuzz-coverage

all: build

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVX_WERROR=ON >/dev/null

# Everything: the program and the test programs.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program alone.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target rvx

run: program
	./$(BUILD)/rvx

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# DESTDIR (from the environment or the command line) stages the files.
install: program
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

package: program
	cd $(BUILD) && cpack -G DEB

test-sanitize:
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRVX_SANITIZE=ON -DRVX_WERROR=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench:
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DRVX_BUILD_TESTS=OFF -DRVX_BUILD_BENCH=ON -DRVX_WERROR=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	./$(BENCH_BUILD)/bench/rvx_bench

# Whole-process figures (start-up, memory per entry, batch commands against
# cp and cat); RUNS= runs per figure, SETS= sets of the large file.
RUNS ?= 11
bench-whole:
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DRVX_BUILD_TESTS=OFF -DRVX_BUILD_BENCH=ON -DRVX_WERROR=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target rvx
	tools/bench_whole.sh $(BENCH_BUILD)/rvx $(RUNS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(FUZZ_COVERAGE_BUILD)

# Long runs on seeded random keys (RANDOM_KEYS keys, seed RANDOM_SEED): the
# whole program, and the Function editor on keys weighted towards its window
# and questions; `make test` runs short ones.
RANDOM_KEYS ?= 1000000
RANDOM_SEED ?= 4812
random-keys: build
	RVX_RANDOM_KEYS=$(RANDOM_KEYS) RVX_RANDOM_SEED=$(RANDOM_SEED) \
	  ./$(BUILD)/tests/app_tests --gtest_filter='RandomKeys.*'

# The fuzz targets of fuzz/ under AddressSanitizer and UBSan, built with clang
# in a build tree of their own, each run for FUZZ_SECONDS, FUZZ_JOBS at once;
# fails on any finding (saved under $(FUZZ_BUILD)/fuzz-findings).
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 4 ] && n=4; echo $$n)
FUZZ_NEEDS = command -v clang++ > /dev/null || { echo "make: the fuzz targets need clang:" \
	  "apt-get install clang libclang-rt-14-dev" >&2; exit 1; }
fuzz:
	@$(FUZZ_NEEDS)
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DRVX_FUZZ=ON -DRVX_BUILD_TESTS=OFF -DRVX_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target rvx_fuzz
	tools/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The source lines and branches the inputs kept by `make fuzz` reach, per
# target (llvm-cov), from a build of the targets with coverage mapping.
fuzz-coverage:
	@$(FUZZ_NEEDS)
	@cmake -S . -B $(FUZZ_COVERAGE_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
	  -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate \
	  -DRVX_FUZZ=ON -DRVX_BUILD_TESTS=OFF -DRVX_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_COVERAGE_BUILD) -j $(JOBS) --target rvx_fuzz
	tools/fuzz_coverage.sh $(FUZZ_COVERAGE_BUILD) $(FUZZ_BUILD)
