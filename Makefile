# make run   - install what is missing, build, play the game in a window
# make test  - install what is missing, build the release, sanitizer and Clang builds, run every test,
#              then every fuzz target for 30 seconds (at once) under the sanitizers
# make bench - build the release build and run the benchmarks
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps run play test test-fuzz bench build clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	build/release/tapquest play $(ARGS)

test: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)
	scripts/fuzz all 30

test-fuzz: deps
	scripts/fuzz all 30

bench: build
	build/release/tapquest_bench

clean:
	rm -rf build
