# Front door: `make test` builds and runs every test, `make run` starts drivelist.
# PRESET=asan points both at the AddressSanitizer/UndefinedBehaviorSanitizer build.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := $(if $(filter asan,$(PRESET)),build-asan,build)

.PHONY: all build test run clean

all: build

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# drivelist ends with its error report (status 1) when its input ends, which
# is how a session normally stops; make does not call that a failure.
run: build
	@status=0; ./$(BUILD_DIR)/drivelist || status=$$?; [ $$status -le 1 ] || exit $$status

clean:
	rm -rf build build-asan
