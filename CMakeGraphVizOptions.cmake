# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --graphviz=FILE.dot BUILD_DIR` draws (docs/architecture.md): the program's own targets
# and the arrows between them, without test programs, their support libraries or outside packages.
set(GRAPHVIZ_GRAPH_NAME "brindlewick")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_tests$" "^bw_test_support$" "^bw_qt_test_main$" "_bench$" "^fuzz_" "^minimal_window$"
  "^Qt6::")
