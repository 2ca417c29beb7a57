# Front door: `make run` builds the programs and starts drivelist; `make test`
# installs what the tests need (tools/install-test-deps.sh), builds everything
# and runs every test. PRESET=asan points both at the
# AddressSanitizer/UndefinedBehaviorSanitizer build (build-asan/);
# PRESET=i386, s390x or arm64 at a cross build of that architecture
# (build-ARCH/, s390x and arm64 run under qemu-user); PRESET=windows at the
# Windows build (mingw-w64, build-windows/), whose suite runs under wine.
# SKIP_TOOL_TESTS=1 makes
# `make test` install only what building the tests needs and skip, by name,
# the tests whose tools are missing. `make package` writes the release .deb,
# build/dosconsole_VERSION_ARCH.deb; `make package PRESET=windows` the
# Windows release, build-windows/dosconsole-VERSION-windows-x86_64.zip.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
SKIP_TOOL_TESTS ?=
# A cross build's tests need the target's libraries and an emulator too.
cross_deps := $(filter i386 s390x arm64 windows,$(PRESET))
skipping := $(filter 1,$(SKIP_TOOL_TESTS))
# The time the package's files carry: the commit's, so that two checkouts of
# one commit give the same package.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)

.PHONY: all build test run package clean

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
	@tools/install-test-deps.sh $(if $(skipping),build gtest,test) $(cross_deps)
	$(call build_tree,ON)
	SKIP_TOOL_TESTS=$(SKIP_TOOL_TESTS) ctest --preset $(PRESET) -j $(JOBS)
ifneq ($(skipping),)
	@if tools/install-test-deps.sh --check tools; then \
	  echo "SKIP_TOOL_TESTS=1: every tool is installed; no test was skipped"; \
	else \
	  echo "SKIP_TOOL_TESTS=1: the tests that need these were skipped (listed above)"; \
	fi
endif

ifeq ($(PRESET),windows)
# The programs, the README, the licence and the manual pages as text, in a
# zip archive (cmake/windows_zip.cmake).
package:
	@tools/install-test-deps.sh build windows
	cmake --preset windows >/dev/null
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --build --preset windows -j $(JOBS) --target windows_zip
else
# The release .deb from the programs and the package's documents alone.
# CPack gives the .deb's own members (control.tar.gz, data.tar.gz) the
# modes the umask leaves them: a fixed umask keeps the bytes the same.
package:
	@tools/install-test-deps.sh build
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target drivelist timedate package_docs
	cd build && umask 022 && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB
endif

# drivelist ends with its error report (status 1) when its input ends, which
# is how a session normally stops; make does not call that a failure.
run: build
	@status=0; ./$(BUILD_DIR)/drivelist || status=$$?; [ $$status -le 1 ] || exit $$status

clean:
	rm -rf build build-asan build-i386 build-s390x build-arm64 build-windows
