# The two commands of the README: `make run` and `make test`. Both install what
# is missing, configure and build first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test setup build bench clean

setup:
	@./scripts/setup-debian.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "No display to show the game on: try  xvfb-run -s '-screen 0 1024x768x24' build/quillorn"; \
	else \
		./build/quillorn; \
	fi

# The whole suite, then once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	@ctest --preset default -j $(JOBS)
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-brief

bench: build
	@./build/bench/quillorn_bench

clean:
	@rm -rf build build-sanitize
	@rm -rf build-fuzz

.PHONY: soak
# The model monkey for a million events; QUILLORN_MONKEY_SEED=N gives another run.
soak: build
	@QUILLORN_MONKEY_EVENTS=1000000 ./build/tests/monkey_tests --gtest_filter='ModelMonkey.Invariants*'

.PHONY: fuzz fuzz-brief fuzz-build
SECONDS ?= 600
# The drop fuzzer (clang, libFuzzer): `make fuzz SECONDS=3600` runs it an hour.
fuzz: fuzz-build
	@./tests/fuzz/run_fuzzer.sh build-fuzz/tests/fuzz/drop_fuzzer $(SECONDS)

# The same from a fixed seed for 1500 inputs or 25 s, as part of `make test`.
fuzz-brief: fuzz-build
	@./tests/fuzz/run_fuzzer.sh build-fuzz/tests/fuzz/drop_fuzzer brief

fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
