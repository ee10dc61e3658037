# The front door: `make test` and `make run`. SAN=1 builds and tests with the address and undefined
# sanitizers in a build folder of its own.
JOBS ?= $(shell nproc)
ifeq ($(SAN),1)
BUILD ?= build-san
CMAKE_FLAGS += -DTALV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
endif

.PHONY: all deps configure build test run clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The demo folder is the program's folder and its work folder at once. Files already there are kept.
DEMO := $(BUILD)/demo
run: build
	@scripts/make-demo.sh $(BUILD) $(DEMO)
	@cp -f $(BUILD)/apps/talv_zrn/talv_zrn $(DEMO)/talv_zrn
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		cd $(DEMO) && ./talv_zrn "/D:$(abspath $(DEMO))"; \
	else \
		echo "No display found: running talv_zrn under xvfb-run (end it with Ctrl+C)"; \
		cd $(DEMO) && xvfb-run -a ./talv_zrn "/D:$(abspath $(DEMO))"; \
	fi

clean:
	rm -rf build build-san
