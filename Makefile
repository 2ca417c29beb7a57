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

run: build
	./$(BUILD_DIR)/drivelist

clean:
	rm -rf build build-asan
