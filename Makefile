# Front door: `make run` builds the programs and starts drivelist; `make test`
# installs what the tests need (tools/install-test-deps.sh), builds everything
# and runs every test. PRESET=asan points both at the
# AddressSanitizer/UndefinedBehaviorSanitizer build. SKIP_TOOL_TESTS=1 makes
# `make test` install only what building the tests needs and skip, by name,
# the tests whose tools are missing.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := $(if $(filter asan,$(PRESET)),build-asan,build)
SKIP_TOOL_TESTS ?=
skipping := $(filter 1,$(SKIP_TOOL_TESTS))

.PHONY: all build test run clean

all: build

# The build tree, with the test suite where GoogleTest is found ($(1)=OFF)
# or without fail ($(1)=ON).
define build_tree
	cmake --preset $(PRESET) -DDOSCONSOLE_REQUIRE_TESTS=$(1) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)
endef

build:
	$(call build_tree,OFF)

test:
	@tools/install-test-deps.sh $(if $(skipping),build gtest,test)
	$(call build_tree,ON)
	SKIP_TOOL_TESTS=$(SKIP_TOOL_TESTS) ctest --preset $(PRESET) -j $(JOBS)
ifneq ($(skipping),)
	@if tools/install-test-deps.sh --check tools; then \
	  echo "SKIP_TOOL_TESTS=1: every tool is installed; no test was skipped"; \
	else \
	  echo "SKIP_TOOL_TESTS=1: the tests that need these were skipped (listed above)"; \
	fi
endif

# drivelist ends with its error report (status 1) when its input ends, which
# is how a session normally stops; make does not call that a failure.
run: build
	@status=0; ./$(BUILD_DIR)/drivelist || status=$$?; [ $$status -le 1 ] || exit $$status

clean:
	rm -rf build build-asan
