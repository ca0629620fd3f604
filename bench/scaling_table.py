#!/usr/bin/env python3
"""Turns the JSON of bench_scaling (--benchmark_out=x.json
--benchmark_out_format=json) into the markdown table of bench/README.md:
milliseconds per command at each level, and for each kind of made-up level
the growth exponent between its two largest sizes, log(t2 / t1) / log(n2 / n1)
over the lines the levels hold. Run with --benchmark_repetitions=N, the
medians of the repetitions are taken."""
import json
import math
import sys


def main(path):
    runs = json.load(open(path))["benchmarks"]
    # With --benchmark_repetitions the medians stand for their runs.
    medians = any(run.get("aggregate_name") == "median" for run in runs)
    times = {}  # command -> label -> ms
    lines = {}  # label -> lines
    order = []
    for run in runs:
        if "error_message" in run or not run["name"].startswith("BM_Scaled/"):
            continue
        if medians and run.get("aggregate_name") != "median":
            continue
        command = run["name"].split("/")[1]
        label = run["label"]
        if label not in order:
            order.append(label)
        times.setdefault(command, {})[label] = run["real_time"]
        lines[label] = int(run["lines"])
    kinds = []
    for label in order:
        kind = label.split("-")[0]
        if kind != "MAP12" and kind not in kinds:
            kinds.append(kind)
    largest = {}
    for kind in kinds:
        sizes = sorted((lines[l], l) for l in order if l.startswith(kind + "-"))
        largest[kind] = (sizes[-2][1], sizes[-1][1])
    head = ["command"] + order + ["exp " + k for k in kinds]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for command, row in times.items():
        cells = [command] + ["%.2f" % row[l] if l in row else "" for l in order]
        for kind in kinds:
            small, large = largest[kind]
            t1, t2 = row.get(small), row.get(large)
            if t1 and t2 and t1 > 0 and t2 > 0:
                cells.append("%.2f" % (math.log(t2 / t1) / math.log(lines[large] / lines[small])))
            else:
                cells.append("")
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main(sys.argv[1])
