# Front of the CMake build: installs what is missing, builds, runs or tests.
PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev libcairo2-dev libpango1.0-dev \
	libfluidsynth-dev timgm6mb-soundfont libsdl2-mixer-dev fonts-ipafont-gothic fonts-ipafont-mincho \
	libgtest-dev libbenchmark-dev libx11-dev libxext-dev xvfb xauth xdotool imagemagick x11-apps x11-utils \
	x11-xserver-utils xfonts-base evilwm pulseaudio sway grim libwayland-dev libxkbcommon-dev desktop-file-utils locales g++-mingw-w64-i686 wine wine32:i386 \
	libsdl2-gfx-dev libpixman-1-dev libclang-rt-14-dev clang-format debhelper dpkg-dev lintian xscreensaver \
	doxygen emscripten chromium chromium-driver python3-selenium valgrind
BUILD ?= build
ASAN_BUILD ?= build-asan
WINDOWS_BUILD ?= build-windows
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
FUZZ_BUILD ?= build-fuzz
DEB_BUILD ?= build-deb
FUZZ_SECONDS ?= 1200
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.DEFAULT_GOAL := build
.PHONY: deps build windows web serve-web run test docs fuzz-build fuzz bench install uninstall deb clean

# wine32 comes from the i386 architecture, which is added first. The Wine
# tests run in Japanese: the ja_JP.UTF-8 locale is generated when missing.
deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Some packages are missing. Install them with:"; \
	    echo "  sudo dpkg --add-architecture i386 && sudo apt-get update"; \
	    echo "  sudo apt-get install --no-install-recommends $$(echo $$missing)"; \
	    exit 1; \
	  fi; \
	fi
	@if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8' && [ "$$(id -u)" = 0 ]; then \
	  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# MORIVEL.scr, cross-built for 32-bit Windows.
windows: deps
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# The saver, the gallery and the example game as pages (emscripten):
# $(WEB_BUILD)/morivel.html, gallery.html and typing.html.
web: deps
	cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j$(JOBS)

# The pages on this machine only, until Ctrl+C.
serve-web: web
	@echo "The pages: http://127.0.0.1:$(WEB_PORT)/morivel.html, gallery.html, typing.html"
	/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

run: build
	./$(BUILD)/morivel $(ARGS)

# The Linux tests, the same under sanitizers, MORIVEL.scr under Wine, the
# pages in headless Chromium, the Debian packages (as root also installed and
# purged), a minute of each fuzz target, and the reference (a public name
# without its comment fails it).
test: build windows web deb
	cmake -S . -B $(BUILD) -DMORIVEL_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) -DMORIVEL_DEB_DIR=$(abspath $(DEB_BUILD)) \
	  -DMORIVEL_WEB_BUILD=$(abspath $(WEB_BUILD))
	cmake --build $(BUILD) -j$(JOBS)
	cmake --build $(BUILD) --target docs
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORIVEL_SANITIZE=ON -DMORIVEL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	$(MAKE) fuzz-build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j$(JOBS)

# The library's reference from its public headers, with Doxygen:
# $(BUILD)/docs/html/index.html. Every public name needs its comment.
docs: build
	cmake --build $(BUILD) --target docs

# The Debian packages morivel, libel1 and libel-dev (debian/), built with
# dpkg-buildpackage from a copy of the tree's files in $(DEB_BUILD)/morivel;
# the copy keeps its build folder, so the next build compiles only what
# changed. The packages land in $(DEB_BUILD), with the build's log build.log.
deb: deps
	mkdir -p $(DEB_BUILD)/morivel
	touch $(DEB_BUILD)/files
	{ git -c core.quotePath=false ls-files -co --exclude-standard 2>/dev/null || \
	  find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print | sed 's|^\./||'; } | \
	  sort > $(DEB_BUILD)/files.new
	comm -23 $(DEB_BUILD)/files $(DEB_BUILD)/files.new | (cd $(DEB_BUILD)/morivel && xargs -r -d '\n' rm -f --)
	tar -cf - --ignore-failed-read -T $(DEB_BUILD)/files.new | tar -xf - -C $(DEB_BUILD)/morivel
	mv $(DEB_BUILD)/files.new $(DEB_BUILD)/files
	rm -f $(DEB_BUILD)/*.deb $(DEB_BUILD)/*.ddeb $(DEB_BUILD)/*.changes $(DEB_BUILD)/*.buildinfo
	rm -f $(DEB_BUILD)/build.status
	cd $(DEB_BUILD)/morivel && dh_clean && \
	  { DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" dpkg-buildpackage -us -uc -b --no-pre-clean 2>&1; \
	    echo $$? > ../build.status; } | tee ../build.log
	test "$$(cat $(DEB_BUILD)/build.status)" = 0

# The libFuzzer programs (GCC with sanitizers and coverage), see fuzz/README.md.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORIVEL_FUZZ=ON -DMORIVEL_TESTS=OFF -DMORIVEL_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers

# Long fuzz runs: every target for FUZZ_SECONDS, FUZZ_JOBS at a time; findings
# land in $(FUZZ_BUILD)/fuzz-findings/<target>/.
FUZZ_JOBS ?= $(JOBS)
fuzz: fuzz-build
	ls $(FUZZ_BUILD)/fuzz/ | sed -n 's/^fuzz_//p' | \
	  xargs -P $(FUZZ_JOBS) -I{} fuzz/run-target $(FUZZ_BUILD) {} $(FUZZ_SECONDS)

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

# The layout is in cmake/install.cmake: the prefix is set when configuring, so
# that the library folder is the platform's (lib/x86_64-linux-gnu under /usr
# on Debian). DESTDIR is honoured. uninstall takes away what install put into
# the same DESTDIR and PREFIX (cmake/uninstall.cmake).
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j$(JOBS)
	cmake --install $(BUILD)

uninstall:
	cmake -DBUILD_DIR=$(abspath $(BUILD)) -DPREFIX=$(PREFIX) -P cmake/uninstall.cmake

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
