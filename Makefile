# Thin wrapper around CMake + Ninja.  `make run` and `make test` are the
# two commands a newcomer needs; both install missing Debian packages
# when run as root.

BUILD      ?= build
BUILD_SAN  ?= build-san
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# command-or-file probe : Debian package
NEEDS := cmake:cmake ninja:ninja-build g++:g++ tmux:tmux python3:python3 \
         /usr/include/ncursesw/curses.h:libncurses-dev \
         /usr/include/gtest/gtest.h:libgtest-dev

.PHONY: all run test unit e2e san bench clean deps install

all: $(BUILD)/mero

deps:
	@missing=""; \
	for pair in $(NEEDS); do \
	  probe=$${pair%%:*}; pkg=$${pair##*:}; \
	  case $$probe in \
	    /*) [ -e "$$probe" ] || missing="$$missing $$pkg";; \
	    *)  command -v $$probe >/dev/null 2>&1 || missing="$$missing $$pkg";; \
	  esac; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    echo "missing packages; run:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja

$(BUILD)/mero: deps $(BUILD)/build.ninja FORCE
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/mero
	./$(BUILD)/mero

test: $(BUILD)/mero san
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit and screen tests once more, built with ASan and UBSan.
san: deps
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERO_SANITIZE=ON >/dev/null
	cmake --build $(BUILD_SAN) -j $(JOBS) --target mero_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ./$(BUILD_SAN)/mero_tests --gtest_brief=1

e2e: $(BUILD)/mero
	cd $(BUILD) && ctest --output-on-failure -R '^e2e\.'

install: $(BUILD)/mero
	install -D -m 755 $(BUILD)/mero $(DESTDIR)$(PREFIX)/bin/mero
	install -D -m 644 doc/mero.1 $(DESTDIR)$(PREFIX)/share/man/man1/mero.1

clean:
	rm -rf $(BUILD) $(BUILD_SAN)

.PHONY: FORCE
FORCE:

# Fuzzes the state file reader for FUZZ_SECONDS with libFuzzer (clang).
# New inputs go to a scratch corpus under the build directory, seeded from
# fuzz/corpus; crashes land in $(BUILD_FUZZ)/artifacts.
BUILD_FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := state_file keys

# Each target runs FUZZ_SECONDS over a scratch copy of its committed corpus.
.PHONY: fuzz
fuzz:
	@command -v clang++ >/dev/null 2>&1 || { echo "fuzz needs clang: apt-get install -y clang"; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DMERO_FUZZ=ON -DMERO_TESTS=OFF >/dev/null
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(BUILD_FUZZ)/corpus/$$t $(BUILD_FUZZ)/artifacts; \
	  cp fuzz/corpus/$$t/* $(BUILD_FUZZ)/corpus/$$t/; \
	  ./$(BUILD_FUZZ)/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=16384 \
	    -artifact_prefix=$(BUILD_FUZZ)/artifacts/ $(BUILD_FUZZ)/corpus/$$t; \
	done

# Program execution speed against the bare writing of its data-log lines,
# and the number formatter against snprintf (Google Benchmark,
# libbenchmark-dev).  Repetitions run interleaved and the medians are
# compared, so a busy machine disturbs the ratios less.
BUILD_BENCH ?= build-bench
BENCH_FLAGS := --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
               --benchmark_report_aggregates_only=true

bench: $(BUILD)/mero
	@[ -e /usr/include/benchmark/benchmark.h ] || { echo "bench needs: apt-get install -y libbenchmark-dev"; exit 1; }
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DMERO_BENCH=ON -DMERO_TESTS=OFF >/dev/null
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target program_bench number_format_bench
	./$(BUILD_BENCH)/program_bench $(BENCH_FLAGS)
	./$(BUILD_BENCH)/number_format_bench $(BENCH_FLAGS)
	python3 bench/terminal_bench.py $(BUILD)/mero
	python3 bench/program_run_bench.py $(BUILD)/mero $(BUILD_BENCH)/program_bench
