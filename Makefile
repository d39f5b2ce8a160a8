# make run   - install what is missing, build, play the game in a window
# make test  - install what is missing, build the release, sanitizer and Clang builds, run every test,
#              build the game for the browser and play it there by touch (make test-web),
#              then every fuzz target for 30 seconds (at once) under the sanitizers
# make web   - build the game for the browser into build/web/ (any static web server serves it)
# make bench - build the release build and run the benchmarks
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps deps-web run play test test-fuzz test-web web bench build clean

deps:
	@scripts/install-deps

deps-web:
	@scripts/install-deps web

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	build/release/tapquest play $(ARGS)

test: deps-web
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)
	$(MAKE) --no-print-directory test-web
	scripts/fuzz all 30

test-fuzz: deps
	scripts/fuzz all 30

# The libraries come from scripts/web-libs (built once, then cached).
web: deps-web
	@export NODE_PATH=/usr/share/nodejs; prefix="$$(scripts/web-libs)" && \
		emcmake cmake --preset web -DCMAKE_PREFIX_PATH="$$prefix" -DCMAKE_FIND_ROOT_PATH="$$prefix" >/dev/null && \
		cmake --build --preset web -j $(JOBS)

# The browser test: the page played by touch in headless Chromium, with
# puppeteer-core from the committed lock (it downloads no browser).
test-web: web
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null
	node tests/web/browser-test.mjs build/web

bench: build
	build/release/tapquest_bench

clean:
	rm -rf build
