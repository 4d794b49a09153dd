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
         /usr/include/gtest/gtest.h:libgtest-dev \
         pkg-config:pkg-config /usr/include/histedit.h:libedit-dev

# The shells whose completions the tests run, and groff for the man page.
TEST_NEEDS := zsh:zsh fish:fish groff:groff-base

.PHONY: all run test unit e2e san bench clean deps test-deps fuzz-deps bench-deps install

all: $(BUILD)/mero

# Installs the Debian packages the shell variable `missing` names when run
# as root; otherwise prints the line that would and fails.
define install_missing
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
endef

# Sets `missing` to the packages of the probe:package pairs in $(1) whose
# probe (a command, or an absolute path) is not there.
define find_missing
missing=""; \
for pair in $(1); do \
  probe=$${pair%%:*}; pkg=$${pair##*:}; \
  case $$probe in \
    /*) [ -e "$$probe" ] || missing="$$missing $$pkg";; \
    *)  command -v $$probe >/dev/null 2>&1 || missing="$$missing $$pkg";; \
  esac; \
done
endef

deps:
	@$(call find_missing,$(NEEDS)); $(install_missing)

# After deps: one apt-get at a time.
test-deps: deps
	@$(call find_missing,$(TEST_NEEDS)); $(install_missing)

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja

# The calculator alone: what `make`, `make run` and `make install` need.
$(BUILD)/mero: deps $(BUILD)/build.ninja FORCE
	cmake --build $(BUILD) -j $(JOBS) --target mero

run: $(BUILD)/mero
	./$(BUILD)/mero

# Everything ctest runs: the calculator, the unit tests and what they use.
test: test-deps $(BUILD)/build.ninja san
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit and screen tests once more, built with ASan and UBSan.
san: deps
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERO_SANITIZE=ON >/dev/null
	cmake --build $(BUILD_SAN) -j $(JOBS) --target mero_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ./$(BUILD_SAN)/mero_tests --gtest_brief=1

e2e: test-deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -R '^e2e\.'

# The binary stripped of its debugging sections; the example programs with
# the documentation; the completions where bash-completion, zsh and fish
# look for them.
install: $(BUILD)/mero
	cmake --build $(BUILD) -j $(JOBS) --target completions
	install -D -m 755 -s $(BUILD)/mero $(DESTDIR)$(PREFIX)/bin/mero
	install -D -m 644 doc/mero.1 $(DESTDIR)$(PREFIX)/share/man/man1/mero.1
	install -D -m 644 LICENSE $(DESTDIR)$(PREFIX)/share/doc/mero/LICENSE
	install -D -m 644 README.md $(DESTDIR)$(PREFIX)/share/doc/mero/README.md
	install -d $(DESTDIR)$(PREFIX)/share/doc/mero/programs
	install -m 644 programs/*.txt $(DESTDIR)$(PREFIX)/share/doc/mero/programs/
	install -D -m 644 $(BUILD)/completions/mero $(DESTDIR)$(PREFIX)/share/bash-completion/completions/mero
	install -D -m 644 $(BUILD)/completions/_mero $(DESTDIR)$(PREFIX)/share/zsh/site-functions/_mero
	install -D -m 644 $(BUILD)/completions/mero.fish $(DESTDIR)$(PREFIX)/share/fish/vendor_completions.d/mero.fish

clean:
	rm -rf $(BUILD) $(BUILD_SAN)

.PHONY: FORCE
FORCE:

# Fuzzes the state file reader, keys and clicks through the whole engine,
# listings through state.log and the terminal's input parser, FUZZ_SECONDS
# each with libFuzzer (clang).  New inputs go to a
# scratch corpus under the build directory, seeded from fuzz/corpus;
# crashes land in $(BUILD_FUZZ)/artifacts.
BUILD_FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := state_file keys listing terminal_input

# clang alone does not bring libFuzzer and the sanitizer runtimes; the
# fuzzer runtime stands for them.  After deps: one apt-get at a time.
FUZZ_RUNTIME := libclang_rt.fuzzer-$(shell uname -m).a
fuzz-deps: deps
	@missing=""; \
	if ! command -v clang++ >/dev/null 2>&1; then missing=" clang libclang-rt-dev"; \
	elif [ ! -e "$$(clang++ -print-file-name=$(FUZZ_RUNTIME))" ]; then missing=" libclang-rt-dev"; fi; \
	$(install_missing)

# Each target runs FUZZ_SECONDS over a scratch copy of its committed corpus.
.PHONY: fuzz
fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DMERO_FUZZ=ON -DMERO_TESTS=OFF >/dev/null
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(BUILD_FUZZ)/corpus/$$t $(BUILD_FUZZ)/artifacts; \
	  cp fuzz/corpus/$$t/* $(BUILD_FUZZ)/corpus/$$t/; \
	  ./$(BUILD_FUZZ)/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=16384 \
	    -artifact_prefix=$(BUILD_FUZZ)/artifacts/ $(BUILD_FUZZ)/corpus/$$t; \
	done

# Program execution speed against the bare writing of its data-log lines
# (in the real binary with the stack window shut and open), the number
# formatter against snprintf (Google Benchmark, libbenchmark-dev), the
# bytes the face's start writes, and mero -e against bc on a long sum and
# at start-up (best of 3 alternating runs; GNU time for the peak memory).
# A target not met is reported, not a failure.  Repetitions run interleaved and the medians are
# compared, so a busy machine disturbs the ratios less.
BUILD_BENCH ?= build-bench
BENCH_FLAGS := --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
               --benchmark_report_aggregates_only=true

bench-deps: deps
	@$(call find_missing,/usr/include/benchmark/benchmark.h:libbenchmark-dev /usr/bin/time:time bc:bc); $(install_missing)

bench: bench-deps $(BUILD)/mero
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DMERO_BENCH=ON -DMERO_TESTS=OFF >/dev/null
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target program_bench number_format_bench log_floor_bench
	./$(BUILD_BENCH)/program_bench $(BENCH_FLAGS)
	./$(BUILD_BENCH)/number_format_bench $(BENCH_FLAGS)
	python3 bench/terminal_bench.py $(BUILD)/mero
	python3 bench/program_run_bench.py $(BUILD)/mero $(BUILD_BENCH)/program_bench
	python3 bench/batch_sum_bench.py $(BUILD)/mero
	python3 bench/log_run_bench.py $(BUILD)/mero $(BUILD_BENCH)/log_floor_bench
	python3 bench/pse_wakeups_bench.py $(BUILD)/mero
