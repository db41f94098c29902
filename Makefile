# The two set-up commands: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX     ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD  ?= build-web
FUZZ_TARGETS = decoder_fuzz values_fuzz settings_fuzz helpfile_fuzz program_fuzz
# ctest runs the in-process tests on every core; the end-to-end scripts are
# marked to run alone, so their timing is not disturbed.
TEST_JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test sanitize fuzz bench deps test-deps bench-deps fuzz-deps web-deps clean install \
        uninstall web serve-web
# One target at a time: two package lists must not be installed at once
# (Ninja builds in parallel anyway).
.NOTPARALLEL:

all: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD)

run: all
	cd $(BUILD)/run && ./NIMBO.EXE

test: test-deps all web
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

sanitize: test-deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIMBO_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(TEST_JOBS)

# The fuzz targets of tests/fuzz, built with clang and libFuzzer, each run
# for FUZZ_SECONDS from its seed corpus; a crash fails and leaves its input
# in $(FUZZ_BUILD)/artifacts. What a run adds to the corpus stays in
# $(FUZZ_BUILD)/corpus. A program_fuzz input is a key script, one key a
# byte, and much of a lesson lies hundreds of keys deep: libFuzzer's length
# control would keep its scripts under 100 bytes for many minutes, so it
# mutates at full length from the start.
fuzz: fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNIMBO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD)
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  case $$t in program_fuzz) opts="-max_len=1024 -len_control=0";; *) opts=-max_len=4096;; esac; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) $$opts -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/corpus/$$t \
	    tests/fuzz/corpus/$$t 2>$(FUZZ_BUILD)/$$t.log \
	    || { tail -n 60 $(FUZZ_BUILD)/$$t.log; exit 1; }; \
	  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)|DONE' $(FUZZ_BUILD)/$$t.log; \
	done

bench: bench-deps all
	$(BUILD)/nimbo_bench

# The installed course (DESTDIR honoured): see tools/install/.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P $(BUILD)/uninstall.cmake

# What each target needs, installed when missing (tools/ensure-deps.sh).
deps:
	@tools/ensure-deps.sh build
test-deps:
	@tools/ensure-deps.sh build test
bench-deps:
	@tools/ensure-deps.sh build bench
fuzz-deps:
	@tools/ensure-deps.sh build fuzz
web-deps:
	@tools/ensure-deps.sh build web

# The course for the browser in $(BUILD)/web (Debian's emscripten; see
# tools/web/build.sh), and that folder served on 127.0.0.1 (PORT=, or a free
# port).
web: web-deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) --target help_file
	@tools/web/build.sh $(WEB_BUILD) $(CURDIR)/$(BUILD)/web $(CURDIR)/$(BUILD)/run/NIMBO.HLP

serve-web: web
	tools/web/serve.py $(BUILD)/web $(PORT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
