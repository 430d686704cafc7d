"""The jinja2 peer of bench/gen/run.py: reads "name value" records separated by white
space, renders the template with them and writes the result.

Usage: jinja_driver.py TEMPLATE DATA OUTPUT
"""
import sys

import jinja2


def main():
    template_path, data_path, output_path = sys.argv[1:]
    with open(template_path, encoding='ascii', newline='') as source:
        template = jinja2.Template(source.read(), keep_trailing_newline=True)
    with open(data_path, encoding='ascii', newline='') as data:
        words = data.read().split()
    items = [(words[i], int(words[i + 1])) for i in range(0, len(words), 2)]
    with open(output_path, 'w', encoding='ascii', newline='') as output:
        output.write(template.render(items=items))


if __name__ == '__main__':
    main()
