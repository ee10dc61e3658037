# The front door: `make test` and `make run`. SAN=1 builds and tests with the address and undefined
# sanitizers in a build folder of its own.
JOBS ?= $(shell nproc)
# Most tests wait on windows, timers and the programs they start rather than compute, so ctest runs
# twice as many at once as there are build jobs.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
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

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
COMPILE = cmake --build $(BUILD) -j $(JOBS)

configure: deps
	@$(CONFIGURE)

build: configure
	@$(COMPILE)

# Ends with the wall time of the configure and build step and of the test step, so that every change sees
# what it costs on the clock.
test: deps
	@t0=$$(date +%s%N); \
	$(CONFIGURE) && $(COMPILE); rc=$$?; \
	t1=$$(date +%s%N); \
	if [ $$rc -eq 0 ]; then (cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) --timeout 600); rc=$$?; fi; \
	t2=$$(date +%s%N); \
	echo "Time: configure and build $$(( (t1 - t0) / 1000000000 )) s, tests $$(( (t2 - t1) / 1000000000 )) s"; \
	exit $$rc

# The demo folder is the program's folder and its work folder at once: the install rules lay out the
# programs and packages, make-demo.sh the tables and settings. Files already there are kept.
DEMO := $(BUILD)/demo
run: build
	@cmake --install $(BUILD) --prefix $(DEMO) >/dev/null
	@scripts/make-demo.sh $(BUILD) $(DEMO)
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		cd $(DEMO) && ./talv_zrn "/D:$(abspath $(DEMO))"; \
	else \
		echo "No display found: running talv_zrn under xvfb-run (end it with Ctrl+C)"; \
		cd $(DEMO) && xvfb-run -a ./talv_zrn "/D:$(abspath $(DEMO))"; \
	fi

clean:
	rm -rf build build-san
