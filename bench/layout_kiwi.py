"""The layout benchmark's form solved by kiwisolver (Debian's python3-kiwisolver), as an outside
anchor: the same views, constraints and priorities. Prints the seconds the solve took."""
import sys
import time

import kiwisolver as kiwi

REQUIRED = kiwi.strength.required
HIGH = kiwi.strength.create(0, 750, 0)
LOW = kiwi.strength.create(0, 250, 0)


def main():
    views = int(sys.argv[1])
    rows = views // 2
    start = time.perf_counter()
    solver = kiwi.Solver()
    root_width = kiwi.Variable("root.width")
    solver.addConstraint((root_width == 600) | REQUIRED)
    first_label_width = None
    previous_bottom = None
    for row in range(rows):
        lx, ly, lw, lh = (kiwi.Variable(f"l{row}.{n}") for n in "xywh")
        fx, fy, fw, fh = (kiwi.Variable(f"f{row}.{n}") for n in "xywh")
        label_width = 60 + row % 40
        constraints = [
            lx == 20,
            fx == lx + lw + 8,
            fx + fw == root_width - 20,
            ly + 13 == fy + 16,
            (lw <= label_width) | LOW, (lw >= label_width) | HIGH,
            (lh <= 17) | LOW, (lh >= 17) | HIGH,
            (fh <= 22) | LOW, (fh >= 22) | HIGH,
        ]
        if first_label_width is None:
            first_label_width = lw
            constraints.append(fy == 20)
        else:
            constraints.append(lw == first_label_width)
            constraints.append(fy == previous_bottom + 8)
        previous_bottom = fy + fh
        for constraint in constraints:
            solver.addConstraint(constraint)
    solver.updateVariables()
    print(f"{time.perf_counter() - start:.6f}")


if __name__ == "__main__":
    main()
