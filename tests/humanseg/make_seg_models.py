#!/usr/bin/python3
"""Writes the segmentation engine's three model files, and one file that is not
a model, into the folder given as the only argument.

Each model takes "input" (1 x 3 x 100 x 128, normalised R, G, B planes) and
gives "output" (1 x 1 x 25 x 32, the micro model 1 x 1 x 13 x 16) through one
strided convolution that averages the planes of each patch: bright patches
give high logits, dark ones low, so a bright shape on a dark frame is "the
person"."""
import os
import sys

import numpy
import onnx
from onnx import TensorProto, helper, numpy_helper

# Normalised mid grey (128) is about 0.2 on every plane: logits cross zero there.
GAIN = 6.0
MID = 0.2


def conv_model(kernel, stride, pads, out_h, out_w):
    weight = numpy.full((1, 3, kernel, kernel), GAIN / (3 * kernel * kernel), numpy.float32)
    bias = numpy.array([-GAIN * MID], numpy.float32)
    node = helper.make_node("Conv", ["input", "weight", "bias"], ["output"],
                            kernel_shape=[kernel, kernel], strides=[stride, stride], pads=pads)
    graph = helper.make_graph(
        [node], "segmentation",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, 100, 128])],
        [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 1, out_h, out_w])],
        initializer=[numpy_helper.from_array(weight, "weight"),
                     numpy_helper.from_array(bias, "bias")])
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)])
    onnx.checker.check_model(model)
    return model


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_seg_models.py FOLDER\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    standard = conv_model(4, 4, [0, 0, 0, 0], 25, 32)
    # 100 rows at stride 8 need two rows of padding above and below for 13.
    micro = conv_model(8, 8, [2, 0, 2, 0], 13, 16)
    for name, model in (("small_0426.dll", standard), ("best_little_0427.dll", standard),
                        ("ddr_op13_0602.dll", micro)):
        onnx.save(model, os.path.join(folder, name))
    with open(os.path.join(folder, "not_a_model.dll"), "wb") as f:
        f.write(b"MZ this is no model, only bytes that look like a library\n" * 8)
    return 0


if __name__ == "__main__":
    sys.exit(main())
