# The two commands of the README: `make run` and `make test`. Both install what
# is missing first; `run` then builds only the game, `test` builds everything.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CMake's generated makefiles would otherwise name every directory they enter.
MAKEFLAGS += --no-print-directory

.PHONY: run test setup build bench clean

setup:
	@./scripts/setup-debian.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# The display is checked before anything is built: without one there is nothing to
# show, and one line says so and how to try the game under Xvfb.
run: setup
	@if [ -z "$${WAYLAND_DISPLAY:-}" ] && ! { [ -n "$${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then \
		echo "No display to show the game on$${DISPLAY:+ ($$DISPLAY does not answer)}; to try it without one: xvfb-run -a -s '-screen 0 1024x768x24' make run"; \
	else \
		cmake --preset default >/dev/null && \
		cmake --build --preset default -j $(JOBS) --target quillorn && \
		./build/quillorn; \
	fi

# The whole suite, then once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# On a terminal ctest keeps its progress on one line and ends with its summary.
test: build
	@ctest --preset default -j $(JOBS) --progress
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS) --progress
	@$(MAKE) fuzz-brief

# In-process times, then what a user sees under Xvfb, side by side with their floors.
bench: build
	@./build/bench/quillorn_bench
	@python3 bench/user_bench.py --build build

clean:
	@rm -rf build build-sanitize
	@rm -rf build-fuzz

.PHONY: soak
# The model monkey for a million events; QUILLORN_MONKEY_SEED=N gives another run.
soak: build
	@QUILLORN_MONKEY_EVENTS=1000000 ./build/tests/monkey_tests --gtest_filter='ModelMonkey.Invariants*' --gtest_brief=1

.PHONY: fuzz fuzz-brief fuzz-build
SECONDS ?= 600
FUZZER ?= drop
# A fuzzer (clang, libFuzzer): `make fuzz SECONDS=3600` runs the drop fuzzer an hour;
# FUZZER=completeness or FUZZER=uri_list runs the structure check or the uri-list reader.
fuzz: fuzz-build
	@./tests/fuzz/run_fuzzer.sh build-fuzz/tests/fuzz/$(FUZZER)_fuzzer $(SECONDS)

# Each from a fixed seed for a few thousand inputs or some seconds, as part of `make test`.
fuzz-brief: fuzz-build
	@failed=0; for fuzzer in drop completeness uri_list; do \
		./tests/fuzz/run_fuzzer.sh build-fuzz/tests/fuzz/$${fuzzer}_fuzzer brief || failed=1; \
	done; exit $$failed

fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
