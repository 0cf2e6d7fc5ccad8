# Calderwave: `make run` and `make test` do all set-up on a fresh Debian 12.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

# One cache shared by every clone of the project on this machine, whatever folder it lives in.
export CCACHE_DIR ?= $(HOME)/.cache/calderwave-ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := time_macros,include_file_mtime,include_file_ctime,pch_defines
export CCACHE_MAXSIZE ?= 10G
export LC_ALL := C.UTF-8

.PHONY: deps configure build run test bench tsan tsan-build tsan-test asan-configure asan asan-build asan-test fuzz fuzz-build fuzz-run clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > $(BUILD_DIR).configure.log 2>&1 \
		|| (cat $(BUILD_DIR).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run-calderwave $(BUILD_DIR)/program/calderwave

# The suites' times measured in a plain and a ThreadSanitizer run: CTest starts the costliest
# first in a tree that has not run them yet (scripts/run-tests). The AddressSanitizer stage runs
# the plain tree's suites and takes the plain times.
PLAIN_COSTS = TEST_COSTS=$(CURDIR)/tests/suite-costs-plain.txt
TSAN_COSTS = TEST_COSTS=$(CURDIR)/tests/suite-costs-tsan.txt

test: build
	@$(PLAIN_COSTS) bash scripts/run-tests $(BUILD_DIR) $(JOBS)

bench: build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@bash scripts/run-benchmarks $(BUILD_DIR)

# The sanitizer trees are built whole, mostly from a cold cache, and rarely edited: twice the files
# per unity unit parse the toolkit's headers half as often (a fifth less work for a cold build).
SANITIZER_UNITY_BATCH ?= 32

# Thread-safety of the cross-thread machinery, under ThreadSanitizer: the suites that start threads
# or hand work between them, labelled "threads" by tests/thread-suites.txt (the plain tests check
# that every suite that starts a thread is listed there).
TSAN_LABELS ?= ^threads$$
TSAN_TARGETS ?= test_base test_lube test_services test_control test_mapping test_midi test_samples test_fx test_ombra test_engine test_maquillage test_video test_remote_media test_program
# Suites that drive the running program by its pictures and menus: painting under ThreadSanitizer
# takes minutes, and the threads they would show (start-up, shut-down, a pad heard through JACK) are
# run under it by the program's and the engine's other suites. They run in the plain and
# AddressSanitizer trees. The MIDI mapping editors and learning windows are driven by real clicks in
# the same way: under ThreadSanitizer on a loaded machine their windows missed clicks. The threads
# behind them (JACK MIDI, learning, feedback) run under it in the MIDI layer's other suites. The
# table of media drawn on a playing pad renders fifty files on the software renderer: under
# ThreadSanitizer its deadlock detector stopped on a check of its own inside the renderer's threads,
# and the decoder's and renderer's threads run under it in the video layer's other suites.
TSAN_SKIP ?= ^(Formats/PictureOnAPlayingPad|ProgramMenus|ProgramSoundCard|PreferencesReach|SkinScreen|SkinShow|SkinMixer|SkinBrowser|SkinCollection|SkinLearning|SkinPadFace|SkinPadEditor|SkinPadSound|SkinFx|SkinPerformance|SkinStore|SkinLibrary|SkinRecordings|SkinRecordTools|SkinVideoRecording|SkinVideoPane|SkinOutput|SkinRestart|EventMappingTreeEditorTest|MidiControllerMappingEditorTest|MidiSequenceLearningThroughJackTest|ControllerToolbarTest|OptionEditorsTest|PresetOptionsPanelTest|ParameterEditorsTest|MidiControllerStripTest|MidiEventSequenceTableTest|MidiSetupPageTest)$$
TSAN_RUN = TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" $(TSAN_COSTS) \
	bash scripts/run-tests $(BUILD_DIR)-tsan $(JOBS) -L "$(TSAN_LABELS)" -E "$(TSAN_SKIP)"
tsan-build: deps
	@cmake -S . -B $(BUILD_DIR)-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALDERWAVE_SANITIZE_THREAD=ON -DCALDERWAVE_UNITY_BATCH=$(SANITIZER_UNITY_BATCH) \
		-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > $(BUILD_DIR)-tsan.configure.log 2>&1 \
		|| (cat $(BUILD_DIR)-tsan.configure.log; exit 1)
	@cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target $(TSAN_TARGETS)

tsan: tsan-build
	@$(TSAN_RUN)

# The tests of a tree tsan-build has built, without building it again.
tsan-test:
	@$(TSAN_RUN)

# Every test of every label under AddressSanitizer and UBSan, JUCE instrumented too. clang, as
# the fuzzers need it; it also compiles the instrumented code faster than gcc. The same tree builds
# the fuzzers, so their parsers are compiled once for both.
asan-configure: deps
	@cmake -S . -B $(BUILD_DIR)-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALDERWAVE_SANITIZE_ADDRESS=ON -DCALDERWAVE_UNITY_BATCH=$(SANITIZER_UNITY_BATCH) \
		-DCALDERWAVE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > $(BUILD_DIR)-asan.configure.log 2>&1 \
		|| (cat $(BUILD_DIR)-asan.configure.log; exit 1)

ASAN_RUN = ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1" \
	LSAN_OPTIONS="suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0" \
	UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/tests/ubsan.supp" $(PLAIN_COSTS) \
	bash scripts/run-tests $(BUILD_DIR)-asan $(JOBS)
asan-build: asan-configure
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS) --target all_tests

asan: asan-build
	@$(ASAN_RUN)

asan-test:
	@$(ASAN_RUN)

# Parsers of outside input, fuzzed for FUZZ_SECONDS each (or FUZZ_RUNS inputs each, as CI does),
# built in the AddressSanitizer tree with JUCE instrumented, so that overflows inside JUCE (text
# made from the fuzzed bytes) show too.
FUZZ_SECONDS ?= 30
fuzz-build: asan-configure
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	@bash scripts/run-fuzz $(BUILD_DIR)-asan $(FUZZ_SECONDS)

fuzz-run:
	@bash scripts/run-fuzz $(BUILD_DIR)-asan $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)*.configure.log $(BUILD_DIR)-tsan $(BUILD_DIR)-asan
